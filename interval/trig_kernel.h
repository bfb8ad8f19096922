// Building blocks of the fast sine/cosine. Every function here assumes an
// active RoundUpward guard (rounding.h) and returns rigorous bounds.
#pragma once

#include <cmath>

#include "interval/interval.h"
#include "interval/trig_constants.h"

namespace trig {

// x = n * pi/2 + r for some r in the interval r.
struct Reduced {
  int n;
  INTERVAL r;
};

// Cody-Waite reduction of a finite |x| <= kFastLimit. Any integer n gives a
// valid enclosure; the nearest one to 2x/pi (up to the rounding of t) keeps
// |r| <= pi/4 + 2^-29. The products n * kHalfPi1 and n * kHalfPi2 are exact
// (see trig_constants.h); every subtraction and the tail product carry
// directed rounding, so r encloses x - n pi/2 whatever cancellation occurs.
// Two evaluation orders are intersected: ((x - p1) - p2) - p3 stays accurate
// when r is tiny (the first two subtractions are then exact), and
// (x - p1) - (p2 + p3) rounds once less in the common case.
inline Reduced Reduce(double x) noexcept {
  using rounding::add_down;
  using rounding::sub_down;
  using rounding::sub_up;
  const double t = x * kTwoOverPi;
  const int n = static_cast<int>(t + std::copysign(0.5, t));  // truncates toward 0
  const double nd = n;
  const double p1 = nd * kHalfPi1, p2 = nd * kHalfPi2;
  const double t1lo = sub_down(x, p1), t1hi = sub_up(x, p1);
  const INTERVAL p3 = interval_detail::mul(INTERVAL::FromBounds(kHalfPiTailLo, kHalfPiTailHi), nd);
  // ((x - p1) - p2) - p3
  const double t2lo = sub_down(t1lo, p2), t2hi = sub_up(t1hi, p2);
  const double r1lo = sub_down(t2lo, p3.sup), r1hi = sub_up(t2hi, p3.inf);
  // (x - p1) - (p2 + p3)
  const double qlo = add_down(p2, p3.inf), qhi = p2 + p3.sup;
  const double r2lo = sub_down(t1lo, qhi), r2hi = sub_up(t1hi, qlo);
  return {n, INTERVAL::FromBounds(interval_detail::max2(r1lo, r2lo), interval_detail::min2(r1hi, r2hi))};
}

// One step of Horner's rule on intervals, q = c - z t with t in [-m, h] and
// z in [zl, zh], zl >= 0: z t <= max(zl h, zh h) and -z t <= max(zl m, zh m)
// whatever the signs of h and m. Returns q as [-m, h] again.
inline void HornerStep(const Coefficient& c, double zl, double zh, double& m, double& h) noexcept {
  using interval_detail::max2;
  const double zt_hi = max2(zl * h, zh * h);
  const double minus_zt_hi = max2(zl * m, zh * m);
  h = c.hi + minus_zt_hi;
  m = zt_hi - c.lo;
}

// Encloses the range over z in [zl, zh], 0 <= zl, of
//   P(z) = sum_{k<kTerms} (-1)^k c_k z^k  -  theta c_kTerms z^kTerms,  theta in [0, 1].
// The tail T = c_2 - c_3 z + ... is split with w = z^2 into T = E(w) - z O(w),
// E holding the even and O the odd terms (theta c_kTerms the last odd one).
// E and O have non-negative coefficients and so increase on w >= 0: Horner's
// rule with every step rounded up at wh bounds them above, and the same rule
// on the negated coefficients at wl bounds minus them above. The split halves
// the dependency chain; the two leading terms then follow by plain Horner
// steps, so the result is rounded at its own magnitude rather than at that of
// a partial sum above 1.
inline INTERVAL AlternatingSeries(const Coefficient* c, double zl, double zh) noexcept {
  static_assert(kTerms == 9, "the even/odd split below is written out for nine terms");
  const double wl = rounding::mul_down(zl, zl), wh = zh * zh;
  const double even_hi = ((c[8].hi * wh + c[6].hi) * wh + c[4].hi) * wh + c[2].hi;
  const double odd_hi = ((c[9].hi * wh + c[7].hi) * wh + c[5].hi) * wh + c[3].hi;
  const double minus_even_lo = (((-c[8].lo) * wl - c[6].lo) * wl - c[4].lo) * wl - c[2].lo;
  const double minus_odd_lo = ((-c[7].lo) * wl - c[5].lo) * wl - c[3].lo;  // theta may be 0
  // T <= E(wh) - zl O(wl) and -T <= -E(wl) + zh O(wh).
  double h = even_hi + zl * minus_odd_lo;
  double m = minus_even_lo + zh * odd_hi;
  HornerStep(c[1], zl, zh, m, h);
  HornerStep(c[0], zl, zh, m, h);
  return INTERVAL::FromBounds(-m, h);
}

// z = r^2 over the interval r: the smallest |r| squared down, the largest up.
inline void Square(const INTERVAL& r, double& zl, double& zh) noexcept {
  using interval_detail::max2;
  const double g = max2(max2(r.inf, -r.sup), 0.0);
  zl = rounding::mul_down(g, g);
  zh = max2(r.inf * r.inf, r.sup * r.sup);
}

// sin over r, |r| <= kReducedLimit: sin r = r (sum_{k<9} (-1)^k r^2k/(2k+1)!
// - cos(xi) r^18/19!) by Taylor's theorem with the Lagrange remainder, and
// 0 < cos(xi) <= 1 because |xi| <= |r| < pi/2.
inline INTERVAL SinReduced(const INTERVAL& r) noexcept {
  double zl, zh;
  Square(r, zl, zh);
  return interval_detail::mul(r, AlternatingSeries(kSinCoefficients, zl, zh));
}

// cos over r, |r| <= kReducedLimit: cos r = sum_{k<9} (-1)^k r^2k/(2k)!
// - cos(xi) r^18/18!, with 0 < cos(xi) <= 1 as above.
inline INTERVAL CosReduced(const INTERVAL& r) noexcept {
  double zl, zh;
  Square(r, zl, zh);
  return AlternatingSeries(kCosCoefficients, zl, zh);
}

// sin(j pi/2 + r) over r for the quadrant j in 0..3.
inline INTERVAL SinInQuadrant(int j, const INTERVAL& r) noexcept {
  const INTERVAL v = (j & 1) ? CosReduced(r) : SinReduced(r);
  return (j & 2) ? -v : v;
}

// True when some integer m = j (mod 4) lies in [first, last].
inline bool HasResidue(int first, int last, int j) noexcept { return first + ((j - first) & 3) <= last; }

}  // namespace trig
