// Large-argument sine/cosine. The end-point values come from MPFR with directed
// rounding. The extrema of f(x) = sin(x + shift pi/2) are at m pi/2 with
// m + shift odd: maxima where m + shift = 1 (mod 4), minima where it is 3. The
// integers m with m pi/2 in [a, b] lie in [ceil(lo(2a/pi)), floor(hi(2b/pi))],
// where lo and hi are directed MPFR bounds carried with enough bits beyond the
// argument's magnitude that this range is exact except in cases closer to a
// multiple of pi/2 than any double comes; even then it only grows, which keeps
// the enclosure valid.
#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>

#include "interval/mpfr_directed.h"
#include "interval/trig_large.h"

namespace trig {
namespace {

constexpr mpfr_prec_t kGuardBits = 128;

// Quadrant bounds in MPFR integers: first <= every m with m pi/2 >= a and
// last >= every m with m pi/2 <= b.
class QuadrantRange {
 public:
  QuadrantRange(double a, double b, int shift) {
    int ea = 0, eb = 0;
    std::frexp(a, &ea);
    std::frexp(b, &eb);
    const mpfr_prec_t prec = kGuardBits + std::max({ea, eb, 53});
    mpfr_inits2(prec, two_over_pi_lo_, two_over_pi_hi_, first_, last_, span_, static_cast<mpfr_ptr>(nullptr));
    mpfr_const_pi(two_over_pi_lo_, MPFR_RNDU);
    mpfr_ui_div(two_over_pi_lo_, 2, two_over_pi_lo_, MPFR_RNDD);
    mpfr_const_pi(two_over_pi_hi_, MPFR_RNDD);
    mpfr_ui_div(two_over_pi_hi_, 2, two_over_pi_hi_, MPFR_RNDU);
    // lower bound of 2a/pi, then the least integer above it
    mpfr_set_d(first_, a, MPFR_RNDN);
    mpfr_mul(first_, first_, a >= 0 ? two_over_pi_lo_ : two_over_pi_hi_, MPFR_RNDD);
    mpfr_ceil(first_, first_);
    mpfr_add_si(first_, first_, shift, MPFR_RNDN);  // exact: an integer of < prec bits
    // upper bound of 2b/pi, then the greatest integer below it
    mpfr_set_d(last_, b, MPFR_RNDN);
    mpfr_mul(last_, last_, b >= 0 ? two_over_pi_hi_ : two_over_pi_lo_, MPFR_RNDU);
    mpfr_floor(last_, last_);
    mpfr_add_si(last_, last_, shift, MPFR_RNDN);
    mpfr_sub(span_, last_, first_, MPFR_RNDN);  // exact for the same reason
  }
  ~QuadrantRange() {
    mpfr_clears(two_over_pi_lo_, two_over_pi_hi_, first_, last_, span_, static_cast<mpfr_ptr>(nullptr));
  }
  QuadrantRange(const QuadrantRange&) = delete;
  QuadrantRange& operator=(const QuadrantRange&) = delete;

  // True when some m = j (mod 4) lies in the range.
  bool HasResidue(int j) const {
    if (mpfr_sgn(span_) < 0) return false;
    if (mpfr_cmp_ui(span_, 3) >= 0) return true;
    const long span = mpfr_get_si(span_, MPFR_RNDN);
    mpz_t first;
    mpz_init(first);
    mpfr_get_z(first, first_, MPFR_RNDN);  // exact: first_ is an integer
    const long residue = static_cast<long>(mpz_fdiv_ui(first, 4));
    mpz_clear(first);
    return ((j - residue) & 3) <= span;
  }

 private:
  mpfr_t two_over_pi_lo_, two_over_pi_hi_, first_, last_, span_;
};

}  // namespace

INTERVAL SinShiftedByMpfr(INTERVAL x, int shift) {
  rounding::RoundNearest nearest;
  if (!std::isfinite(x.inf) || !std::isfinite(x.sup)) return INTERVAL::FromBounds(-1.0, 1.0);
  const mpfr_directed::Function f = shift == 0 ? &mpfr_sin : &mpfr_cos;
  const double lo_a = mpfr_directed::Evaluate(f, x.inf, MPFR_RNDD);
  const double hi_a = mpfr_directed::Evaluate(f, x.inf, MPFR_RNDU);
  const double lo_b = mpfr_directed::Evaluate(f, x.sup, MPFR_RNDD);
  const double hi_b = mpfr_directed::Evaluate(f, x.sup, MPFR_RNDU);
  double lo = std::min(lo_a, lo_b), hi = std::max(hi_a, hi_b);
  const QuadrantRange range(x.inf, x.sup, shift);
  if (range.HasResidue(1)) hi = 1.0;
  if (range.HasResidue(3)) lo = -1.0;
  return INTERVAL::FromBounds(lo, hi);
}

}  // namespace trig
