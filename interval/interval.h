// INTERVAL: a closed interval [inf, sup] of doubles with outward-rounded
// arithmetic. Every operation takes its own rounding guard (rounding.h), so the
// result encloses the exact result whatever rounding mode the caller had, and
// the caller's mode is left as it was.
#pragma once

#include <algorithm>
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

// Upper bound: the largest corner product rounded up. Lower bound: minus the
// largest corner product of -x and y rounded up. All eight products are
// formed and combined with max: branch-free code measured faster than picking
// the two extreme corners by the signs of the bounds, and it needs no case
// analysis for -0 bounds.
inline INTERVAL mul(const INTERVAL& x, const INTERVAL& y) noexcept {
  double nxi = -x.inf, nxs = -x.sup;
  rounding::fence(nxi);
  rounding::fence(nxs);
  const double hi = max2(max2(x.inf * y.inf, x.inf * y.sup), max2(x.sup * y.inf, x.sup * y.sup));
  const double nlo = max2(max2(nxi * y.inf, nxi * y.sup), max2(nxs * y.inf, nxs * y.sup));
  return INTERVAL::FromBounds(clean_zero(-nlo), clean_zero(hi));
}

// Product with a real: the same rule with the two products each bound can be.
inline INTERVAL mul(const INTERVAL& x, double r) noexcept {
  double nr = -r;
  rounding::fence(nr);
  const double hi = max2(x.inf * r, x.sup * r);
  const double nlo = max2(x.inf * nr, x.sup * nr);
  return INTERVAL::FromBounds(clean_zero(-nlo), clean_zero(hi));
}

}  // namespace interval_detail

inline double Inf(const INTERVAL& x) noexcept { return x.inf; }
inline double Sup(const INTERVAL& x) noexcept { return x.sup; }

inline INTERVAL Hull(double a, double b) noexcept { return INTERVAL(a, b); }
inline INTERVAL Hull(const INTERVAL& x, const INTERVAL& y) noexcept {
  return INTERVAL::FromBounds(std::min(x.inf, y.inf), std::max(x.sup, y.sup));
}

// Negation is exact; a zero bound stays +0 so that -[0, 0] prints as [0,0].
inline INTERVAL operator-(INTERVAL x) noexcept {
  return INTERVAL::FromBounds(x.sup == 0.0 ? 0.0 : -x.sup, x.inf == 0.0 ? 0.0 : -x.inf);
}

namespace interval_detail {

inline void fence_operand(INTERVAL& x) noexcept { fence_bounds(x); }
inline void fence_operand(double& r) noexcept { rounding::fence(r); }

// Runs a kernel under its own guard; the fences keep the kernel's arithmetic
// between the mode switch and the restore.
template <class Y, class Kernel>
inline INTERVAL Guarded(INTERVAL x, Y y, Kernel kernel) noexcept {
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

inline INTERVAL operator*(INTERVAL x, INTERVAL y) noexcept {
  return interval_detail::Guarded(x, y,
                                  [](const INTERVAL& a, const INTERVAL& b) { return interval_detail::mul(a, b); });
}

inline INTERVAL operator*(INTERVAL x, double r) noexcept {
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

// Enclosures of the ranges of sin, cos and arctan over the argument.
INTERVAL Sin(INTERVAL x);
INTERVAL Cos(INTERVAL x);
INTERVAL ArcTan(INTERVAL x);

// Writes "[inf,sup]" in the stream's current format.
std::ostream& operator<<(std::ostream& os, const INTERVAL& x);
