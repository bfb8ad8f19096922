// Sin, Cos and ArcTan with rigorous bounds.
//
// Sin and Cos evaluate f(x) = sin(x + shift pi/2) (shift 0 or 1). For bounds
// up to kFastLimit in magnitude each end point is reduced to n pi/2 + r with
// an interval r (trig_kernel.h), and sin or cos of r is enclosed by a Taylor
// polynomial with its Lagrange remainder. Between consecutive extrema f is
// monotone, so its range is the hull of the end-point enclosures, widened to
// +1 or -1 when an extremum may lie in the argument. The extrema sit at m pi/2
// with m + shift odd, and every such m with m pi/2 in [a, b] lies between the
// quadrant indices of a and b: n_a itself only if r_a may be <= 0, n_b itself
// only if r_b may be >= 0. Larger or non-finite bounds go to MPFR
// (trig_large.cpp). ArcTan takes MPFR's directed roundings at the end points
// (arctan is increasing).
#include "interval/interval.h"
#include "interval/mpfr_directed.h"
#include "interval/trig_kernel.h"
#include "interval/trig_large.h"

namespace {

bool FitsFastReduction(const INTERVAL& x) {
  return std::fabs(x.inf) <= trig::kFastLimit && std::fabs(x.sup) <= trig::kFastLimit;  // false for NaN
}

bool WithinPolynomialRange(const INTERVAL& r) {
  return -trig::kReducedLimit <= r.inf && r.sup <= trig::kReducedLimit;
}

// Any closed interval of width >= 2 pi contains a maximum and a minimum.
constexpr double kFullPeriod = 6.5;

INTERVAL SinShifted(INTERVAL x, int shift) {
  rounding::RoundUpward up;
  interval_detail::fence_bounds(x);
  if (!FitsFastReduction(x)) return trig::SinShiftedByMpfr(x, shift);
  // Rounded up, so a computed width >= 6.5 means a true width > 6.49 > 2 pi.
  if (x.sup - x.inf >= kFullPeriod) return INTERVAL::FromBounds(-1.0, 1.0);
  const bool point = (x.inf == x.sup);
  const trig::Reduced ra = trig::Reduce(x.inf);
  const trig::Reduced rb = point ? ra : trig::Reduce(x.sup);
  // Holds by the choice of n; checked so that the polynomial bounds never rest
  // on an unchecked premise.
  if (!WithinPolynomialRange(ra.r) || !WithinPolynomialRange(rb.r)) return trig::SinShiftedByMpfr(x, shift);
  const int na = ra.n + shift, nb = rb.n + shift;
  const INTERVAL fa = trig::SinInQuadrant(na & 3, ra.r);
  const INTERVAL fb = point ? fa : trig::SinInQuadrant(nb & 3, rb.r);
  double lo = interval_detail::min2(fa.inf, fb.inf);
  double hi = interval_detail::max2(fa.sup, fb.sup);
  const int first = na + (ra.r.inf > 0.0 ? 1 : 0);
  const int last = nb - (rb.r.sup < 0.0 ? 1 : 0);
  if (trig::HasResidue(first, last, 1)) hi = 1.0;
  if (trig::HasResidue(first, last, 3)) lo = -1.0;
  // |f| <= 1, so clipping the polynomial bounds keeps the enclosure.
  INTERVAL result = INTERVAL::FromBounds(interval_detail::max2(lo, -1.0), interval_detail::min2(hi, 1.0));
  interval_detail::fence_bounds(result);
  return result;
}

}  // namespace

INTERVAL Sin(INTERVAL x) { return SinShifted(x, 0); }
INTERVAL Cos(INTERVAL x) { return SinShifted(x, 1); }

INTERVAL ArcTan(INTERVAL x) {
  return INTERVAL::FromBounds(mpfr_directed::Evaluate(&mpfr_atan, x.inf, MPFR_RNDD),
                              mpfr_directed::Evaluate(&mpfr_atan, x.sup, MPFR_RNDU));
}
