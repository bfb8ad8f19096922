#pragma once
// Midpoint-radius balls of doubles, evaluated in the default rounding to nearest (the rounding
// mode is never changed: Arb runs in the same threads). The midpoint of a result is the rounded
// midpoint operation; its radius bounds the inputs' radii, the exact error of that rounding and
// the rounding of the radius itself:
// - in round-to-nearest |fl(x) - x| <= kUnit |fl(x)| in the normal range, and at most 2^-1075
//   (half the smallest subnormal) below it; sums err only in the normal range;
// - a radius is a sum of products of nonnegative doubles; evaluated with d roundings along any
//   path it is at least the exact value divided by (1 + kUnit)^d, less 2^-1075 per product that
//   underflows;
// - Radius() adds kUnderflow (more than all those 2^-1075, and it keeps the radius normal) and
//   multiplies by kSafety > (1 + kUnit)^(d + 2) for every d below 8000, which covers the radius'
//   own rounding and the two roundings of Radius().
// Overflow gives an infinite or NaN midpoint or radius, and the conversion to Arb turns any
// such ball into an unusable one.
#include <arb.h>

#include <cmath>

namespace check::flow {

struct FastBall {
  double mid = 0;
  double rad = 0;
};

namespace fast {

constexpr double kUnit = 0x1p-53;
constexpr double kUnderflow = 0x1p-1000;
constexpr double kSafety = 1 + 0x1p-40;

// An upper bound of a radius evaluated in round-to-nearest (see above).
inline double Radius(double computed) { return (computed + kUnderflow) * kSafety; }

}  // namespace fast

inline bool IsFinite(const FastBall& a) { return std::isfinite(a.mid) && std::isfinite(a.rad); }

inline FastBall Neg(const FastBall& a) { return {-a.mid, a.rad}; }

inline FastBall Add(const FastBall& a, const FastBall& b) {
  const double m = a.mid + b.mid;
  return {m, fast::Radius(a.rad + b.rad + fast::kUnit * std::fabs(m))};
}

inline FastBall Sub(const FastBall& a, const FastBall& b) { return Add(a, Neg(b)); }

// (a.mid + e a.rad)(b.mid + f b.rad) with |e|, |f| <= 1 lies within
// |a.mid| b.rad + a.rad (|b.mid| + b.rad) of a.mid b.mid.
inline FastBall Mul(const FastBall& a, const FastBall& b) {
  const double m = a.mid * b.mid;
  return {m, fast::Radius(std::fabs(a.mid) * b.rad + a.rad * (std::fabs(b.mid) + b.rad) +
                          fast::kUnit * std::fabs(m))};
}

// sum_{j < n} a[j] b[last - j] (a Cauchy product term). The midpoint's error is bounded by the
// rounding of each product and each partial sum: kUnit (sum |products| + sum |partial sums|).
inline FastBall Convolution(const FastBall* a, const FastBall* b, int last, int n) {
  double sum = 0, rounding = 0, rad = 0;
  for (int j = 0; j < n; ++j) {
    const FastBall& p = a[j];
    const FastBall& q = b[last - j];
    const double m = p.mid * q.mid;
    sum += m;
    rounding += std::fabs(m) + std::fabs(sum);
    rad += std::fabs(p.mid) * q.rad + p.rad * (std::fabs(q.mid) + q.rad);
  }
  return {sum, fast::Radius(rad + fast::kUnit * rounding)};
}

// sum_{i<=order} h^i a[i] in Horner form.
inline FastBall Horner(const FastBall* a, long order, const FastBall& h) {
  FastBall r = a[order];
  for (long i = order - 1; i >= 0; --i) r = Add(Mul(r, h), a[i]);
  return r;
}

// A ball holding a and 0 (the set {tau y : tau in [0, 1], y in a}). A ball that does not hold 0
// lies on one side; s = fl(|mid| + rad) and half = s/2 give |mid| + rad <= s (1 + kUnit), so the
// ball of midpoint sign(mid) half and radius Radius(half) >= half (1 + 2 kUnit) holds
// [0, |mid| + rad] (s/2 is inexact only below the normal range, which kUnderflow covers).
inline FastBall HullWithZero(const FastBall& a) {
  if (std::fabs(a.mid) <= a.rad) return a;
  const double half = (std::fabs(a.mid) + a.rad) / 2;
  return {a.mid < 0 ? -half : half, fast::Radius(half)};
}

// A ball of doubles holding the Arb ball x (infinite or NaN when x does not fit in doubles).
FastBall FromArb(arb_srcptr x);

// The Arb ball of a; an indeterminate ball (NaN midpoint, infinite radius) when a is not finite.
void ToArb(arb_ptr out, const FastBall& a);

}  // namespace check::flow
