/*
 * Converts between double ranges and Arb balls so that each result contains its input, going
 * through a temporary arf that is cleared before returning.
 */
#include "check/flow/ranges.h"

namespace check::flow {

// The radius is rounded up, so the ball may reach slightly past the range.
void BallFromRange(arb_ptr out, Range r, slong prec) {
  arf_t lo, hi;
  arf_init(lo);
  arf_init(hi);
  arf_set_d(lo, r.lo);
  arf_set_d(hi, r.hi);
  arb_set_interval_arf(out, lo, hi, prec);
  arf_clear(lo);
  arf_clear(hi);
}

Range RangeFromBall(arb_srcptr x) {
  arf_t b;
  arf_init(b);
  // Exact bounds of the ball first, then one outward rounding to double.
  arb_get_lbound_arf(b, x, ARF_PREC_EXACT);
  const double lo = arf_get_d(b, ARF_RND_FLOOR);
  arb_get_ubound_arf(b, x, ARF_PREC_EXACT);
  const double hi = arf_get_d(b, ARF_RND_CEIL);
  arf_clear(b);
  return Range{lo, hi};
}

double MagnitudeBound(arb_srcptr x) {
  arf_t b;
  arf_init(b);
  // Takes the larger absolute value of the two ends: a ball over [-3, 2] gives 3.
  arb_get_abs_ubound_arf(b, x, ARF_PREC_EXACT);
  const double m = arf_get_d(b, ARF_RND_CEIL);
  arf_clear(b);
  return m;
}

}  // namespace check::flow
