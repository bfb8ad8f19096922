#include "check/flow/fast_ball.h"

#include <cfloat>
#include <limits>

namespace check::flow {

FastBall FromArb(arb_srcptr x) {
  const double mid = arf_get_d(arb_midref(x), ARF_RND_NEAR);
  if (!std::isfinite(mid) || !arb_is_finite(x)) {
    return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
  }
  // A midpoint of at most 53 bits in the normal range converts exactly.
  if (arf_bits(arb_midref(x)) <= 53 && (mid == 0 || std::fabs(mid) >= DBL_MIN)) {
    return {mid, mag_get_d(arb_radref(x))};
  }
  // Radius: x's own plus |mid(x) - mid|, both rounded up.
  arf_t error;
  mag_t rad;
  arf_init(error);
  mag_init(rad);
  arf_set_d(error, mid);
  arf_sub(error, arb_midref(x), error, MAG_BITS, ARF_RND_UP);
  arf_get_mag(rad, error);
  mag_add(rad, rad, arb_radref(x));
  const double r = mag_get_d(rad);
  arf_clear(error);
  mag_clear(rad);
  return {mid, r};
}

void ToArb(arb_ptr out, const FastBall& a) {
  if (!IsFinite(a)) {
    arb_indeterminate(out);
    return;
  }
  arf_set_d(arb_midref(out), a.mid);
  mag_set_d(arb_radref(out), a.rad);
}

}  // namespace check::flow
