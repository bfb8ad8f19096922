// INTERVAL: a closed interval [inf, sup] of doubles with outward-rounded
// arithmetic. Every operation takes its own rounding guard (rounding.h), so the
// result encloses the exact result whatever rounding mode the caller had, and
// the caller's mode is left as it was.
//
// Non-finite bounds. An infinite bound stands for an unbounded end: results
// enclose every real result, and 0 times an infinite bound counts as 0 (the
// product [0, 1] * [1, inf] is [0, inf]). A NaN bound carries no information:
// sums and differences keep it, a product with it is [NaN, NaN], Sin and Cos
// give [-1, 1]. Every comparison with NaN is false, so code that decides
// something from bounds must check IsFinite first (the geometry predicates do).
#pragma once

#include <algorithm>
#include <cmath>
#include <iosfwd>

#include "interval/rounding.h"

class INTERVAL {
 public:
  double inf;
  double sup;

  INTERVAL() noexcept : inf(0.0), sup(0.0) {}
  // The point interval [x, x].
  explicit INTERVAL(double x) noexcept : inf(x), sup(x) {}
  // [min(a, b), max(a, b)]: the order of the bounds does not matter.
  INTERVAL(double a, double b) noexcept : inf(std::min(a, b)), sup(std::max(a, b)) {}

  // Builds [lo, hi] from bounds already known to be ordered.
  static INTERVAL FromBounds(double lo, double hi) noexcept {
    INTERVAL r;
    r.inf = lo;
    r.sup = hi;
    return r;
  }

  INTERVAL& operator+=(const INTERVAL& y) noexcept;
  INTERVAL& operator-=(const INTERVAL& y) noexcept;
  INTERVAL& operator*=(const INTERVAL& y) noexcept;
};

namespace interval_detail {

// Adding +0 in upward mode turns a -0 bound into +0 and leaves every other
// value unchanged, so exact zero results print and compare as plain zero.
inline double clean_zero(double v) noexcept { return v + 0.0; }

inline void fence_bounds(INTERVAL& x) noexcept {
  rounding::fence(x.inf);
  rounding::fence(x.sup);
}

inline double max2(double a, double b) noexcept { return a > b ? a : b; }
inline double min2(double a, double b) noexcept { return a < b ? a : b; }

// The kernels below assume an active RoundUpward guard and fenced operands;
// the operators wrap them with both, and the elementary functions call them
// directly inside their own guard.

inline INTERVAL add(const INTERVAL& x, const INTERVAL& y) noexcept {
  return INTERVAL::FromBounds(clean_zero(rounding::add_down(x.inf, y.inf)),
                              clean_zero(rounding::add_up(x.sup, y.sup)));
}

inline INTERVAL sub(const INTERVAL& x, const INTERVAL& y) noexcept {
  return INTERVAL::FromBounds(clean_zero(rounding::sub_down(x.inf, y.sup)),
                              clean_zero(rounding::sub_up(x.sup, y.inf)));
}

inline bool finite_bounds(const INTERVAL& x) noexcept { return std::isfinite(x.inf) && std::isfinite(x.sup); }

// The screen of the products, applied to the corner products themselves: a
// product is NaN only when a bound is NaN or 0 meets an infinite bound. While
// no product is NaN, max sees every one of them at its true value (infinite
// ones included); otherwise the careful path below serves.
inline bool either_nan(double a, double b) noexcept { return __builtin_expect(__builtin_isunordered(a, b), 0); }

// A corner product of operands with an infinite bound. A bound of +-inf stands
// for an end that is not bounded, so 0 times it is the product of 0 with some
// real: 0, where IEEE arithmetic gives NaN. Every other product of finite or
// infinite factors is the limit of the real products, rounded up.
inline double unbounded_corner(double a, double b) noexcept { return (a == 0.0 || b == 0.0) ? 0.0 : a * b; }

// The product when some corner product is NaN. A NaN bound carries no
// information, and the result is [NaN, NaN] so that it stays visible: every
// comparison with it is false, and the predicates refuse it. Out of line and
// cold, so that the products stay small enough to inline; operands by value,
// so that the caller need not store them to memory for the call.
[[gnu::cold, gnu::noinline]] inline INTERVAL mul_unbounded(INTERVAL x, INTERVAL y) noexcept {
  if (std::isnan(x.inf) || std::isnan(x.sup) || std::isnan(y.inf) || std::isnan(y.sup)) {
    return INTERVAL::FromBounds(NAN, NAN);
  }
  double nxi = -x.inf, nxs = -x.sup;
  rounding::fence(nxi);
  rounding::fence(nxs);
  const double hi = max2(max2(unbounded_corner(x.inf, y.inf), unbounded_corner(x.inf, y.sup)),
                         max2(unbounded_corner(x.sup, y.inf), unbounded_corner(x.sup, y.sup)));
  const double nlo = max2(max2(unbounded_corner(nxi, y.inf), unbounded_corner(nxi, y.sup)),
                          max2(unbounded_corner(nxs, y.inf), unbounded_corner(nxs, y.sup)));
  return INTERVAL::FromBounds(clean_zero(-nlo), clean_zero(hi));
}

// Upper bound: the largest corner product rounded up. Lower bound: minus the
// largest corner product of -x and y rounded up. All eight products are
// formed and combined with max: branch-free code measured faster than picking
// the two extreme corners by the signs of the bounds, and it needs no case
// analysis for -0 bounds. A NaN corner product sends the operands to the path
// above; -x gives a NaN product exactly where x does, so the four products of
// the upper bound are the ones to check.
inline INTERVAL mul(const INTERVAL& x, const INTERVAL& y) noexcept {
  double nxi = -x.inf, nxs = -x.sup;
  rounding::fence(nxi);
  rounding::fence(nxs);
  const double p1 = x.inf * y.inf, p2 = x.inf * y.sup, p3 = x.sup * y.inf, p4 = x.sup * y.sup;
  if (either_nan(p1, p2) || either_nan(p3, p4)) return mul_unbounded(x, y);
  const double hi = max2(max2(p1, p2), max2(p3, p4));
  const double nlo = max2(max2(nxi * y.inf, nxi * y.sup), max2(nxs * y.inf, nxs * y.sup));
  return INTERVAL::FromBounds(clean_zero(-nlo), clean_zero(hi));
}

// Product with a real: the same rule with the two products each bound can be.
inline INTERVAL mul(const INTERVAL& x, double r) noexcept {
  double nr = -r;
  rounding::fence(nr);
  const double p1 = x.inf * r, p2 = x.sup * r;
  if (either_nan(p1, p2)) return mul_unbounded(x, INTERVAL::FromBounds(r, r));
  const double hi = max2(p1, p2);
  const double nlo = max2(x.inf * nr, x.sup * nr);
  return INTERVAL::FromBounds(clean_zero(-nlo), clean_zero(hi));
}

}  // namespace interval_detail

inline double Inf(const INTERVAL& x) noexcept { return x.inf; }
// Both bounds are finite: neither infinite nor NaN.
inline bool IsFinite(const INTERVAL& x) noexcept { return interval_detail::finite_bounds(x); }
inline double Sup(const INTERVAL& x) noexcept { return x.sup; }

inline INTERVAL Hull(double a, double b) noexcept { return INTERVAL(a, b); }
inline INTERVAL Hull(const INTERVAL& x, const INTERVAL& y) noexcept {
  return INTERVAL::FromBounds(std::min(x.inf, y.inf), std::max(x.sup, y.sup));
}

namespace interval_detail {

// -v, exact (a flip of the sign bit), with +0 for a zero so that -[0, 0]
// prints as [0,0]. The zero test reads the bits: it runs outside any guard,
// and a comparison with 0 would count a subnormal as 0 when the caller has
// set denormals-are-zero.
inline double negate_clean(double v) noexcept {
  unsigned long long bits;
  __builtin_memcpy(&bits, &v, sizeof bits);
  return (bits << 1) == 0 ? 0.0 : -v;
}

}  // namespace interval_detail

inline INTERVAL operator-(INTERVAL x) noexcept {
  return INTERVAL::FromBounds(interval_detail::negate_clean(x.sup), interval_detail::negate_clean(x.inf));
}

namespace interval_detail {

inline void fence_operand(INTERVAL& x) noexcept { fence_bounds(x); }
inline void fence_operand(double& r) noexcept { rounding::fence(r); }

// Runs a kernel under its own guard; the fences keep the kernel's arithmetic
// between the mode switch and the restore. Forced inline, like the products
// below: an interval operation that the compiler leaves out of line costs a
// call with its operands passed through registers and the guard's thread-local
// state read again, several times the operation itself (the products of the
// Taylor kernels fell past GCC's inline limit once and the proof ran 30 %
// slower).
template <class Y, class Kernel>
[[gnu::always_inline]] inline INTERVAL Guarded(INTERVAL x, Y y, Kernel kernel) noexcept {
  rounding::RoundUpward up;
  fence_operand(x);
  fence_operand(y);
  INTERVAL r = kernel(x, y);
  fence_bounds(r);
  return r;
}

}  // namespace interval_detail

inline INTERVAL operator+(INTERVAL x, INTERVAL y) noexcept {
  return interval_detail::Guarded(x, y,
                                  [](const INTERVAL& a, const INTERVAL& b) { return interval_detail::add(a, b); });
}

inline INTERVAL operator-(INTERVAL x, INTERVAL y) noexcept {
  return interval_detail::Guarded(x, y,
                                  [](const INTERVAL& a, const INTERVAL& b) { return interval_detail::sub(a, b); });
}

[[gnu::always_inline]] inline INTERVAL operator*(INTERVAL x, INTERVAL y) noexcept {
  return interval_detail::Guarded(x, y,
                                  [](const INTERVAL& a, const INTERVAL& b) { return interval_detail::mul(a, b); });
}

[[gnu::always_inline]] inline INTERVAL operator*(INTERVAL x, double r) noexcept {
  return interval_detail::Guarded(x, r, [](const INTERVAL& a, double b) { return interval_detail::mul(a, b); });
}
inline INTERVAL operator*(double r, INTERVAL x) noexcept { return x * r; }

inline INTERVAL operator+(INTERVAL x, double r) noexcept { return x + INTERVAL(r); }
inline INTERVAL operator+(double r, INTERVAL x) noexcept { return INTERVAL(r) + x; }
inline INTERVAL operator-(INTERVAL x, double r) noexcept { return x - INTERVAL(r); }
inline INTERVAL operator-(double r, INTERVAL x) noexcept { return INTERVAL(r) - x; }

// Division by a real divisor r != 0.
inline INTERVAL operator/(INTERVAL x, double r) noexcept {
  return interval_detail::Guarded(x, r, [](const INTERVAL& v, double d) {
    const double a = d > 0 ? v.inf : v.sup, b = d > 0 ? v.sup : v.inf;
    return INTERVAL::FromBounds(interval_detail::clean_zero(rounding::div_down(a, d)),
                                interval_detail::clean_zero(rounding::div_up(b, d)));
  });
}

inline INTERVAL& INTERVAL::operator+=(const INTERVAL& y) noexcept { return *this = *this + y; }
inline INTERVAL& INTERVAL::operator-=(const INTERVAL& y) noexcept { return *this = *this - y; }
inline INTERVAL& INTERVAL::operator*=(const INTERVAL& y) noexcept { return *this = *this * y; }

// inf + (sup - inf) * 0.5 under upward rounding: a double inside the interval
// (for every interval whose width does not overflow).
inline double Mid(INTERVAL x) noexcept {
  rounding::RoundUpward up;
  interval_detail::fence_bounds(x);
  double m = x.inf + (x.sup - x.inf) * 0.5;
  rounding::fence(m);
  return m;
}

// sup - inf rounded upward: never below the true width.
inline double Diam(INTERVAL x) noexcept {
  rounding::RoundUpward up;
  interval_detail::fence_bounds(x);
  double d = x.sup - x.inf;
  rounding::fence(d);
  return d;
}

// Largest absolute value of the interval's points (exact).
inline double Mag(const INTERVAL& x) noexcept { return std::max(-x.inf, x.sup); }

inline bool Contains(const INTERVAL& x, double v) noexcept { return x.inf <= v && v <= x.sup; }
inline bool Subset(const INTERVAL& inner, const INTERVAL& outer) noexcept {
  return outer.inf <= inner.inf && inner.sup <= outer.sup;
}
// Subset of the interior.
inline bool StrictSubset(const INTERVAL& inner, const INTERVAL& outer) noexcept {
  return outer.inf < inner.inf && inner.sup < outer.sup;
}
inline bool Disjoint(const INTERVAL& x, const INTERVAL& y) noexcept { return x.sup < y.inf || y.sup < x.inf; }
// Intersection; only meaningful when the two intervals are not disjoint.
inline INTERVAL Intersect(const INTERVAL& x, const INTERVAL& y) noexcept {
  return INTERVAL::FromBounds(std::max(x.inf, y.inf), std::min(x.sup, y.sup));
}

// Range of t^2 over x: never below 0, and tighter than x * x when x holds 0
// (x * x treats the two factors as independent). The sign tests run under
// the guard, which clears denormals-are-zero: under the caller's state a
// subnormal bound could compare as 0 and pick the wider product of
// independent factors.
inline INTERVAL Sqr(INTERVAL x) noexcept {
  rounding::RoundUpward up;
  interval_detail::fence_bounds(x);
  // A NaN bound fails both tests and keeps a = x: the product is NaN.
  const bool ordered = x.inf <= x.sup;
  INTERVAL a = x;
  if (ordered && x.sup <= 0.0)
    a = INTERVAL::FromBounds(-x.sup, -x.inf);
  else if (ordered && x.inf < 0.0)
    a = INTERVAL::FromBounds(0.0, std::max(-x.inf, x.sup));
  INTERVAL r = interval_detail::mul(a, a);
  interval_detail::fence_bounds(r);
  return r;
}

// Enclosures of the ranges of sin, cos and arctan over the argument.
INTERVAL Sin(INTERVAL x);
INTERVAL Cos(INTERVAL x);
INTERVAL ArcTan(INTERVAL x);

// Writes "[inf,sup]" in the stream's current format.
std::ostream& operator<<(std::ostream& os, const INTERVAL& x);
