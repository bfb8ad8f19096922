// Order-n kernels of the Taylor recurrences on normalised coefficient arrays
// ((u)_i = u^(i)/i!), one per operation. Coef is INTERVAL or FINTERVAL; every
// kernel uses only outward-rounded operations of Coef, so the result encloses
// the exact coefficient for every choice of points in the operand enclosures.
#pragma once

#include <cmath>

#include "flow/finterval.h"

// (a b)_n = sum_{j=0..n} (a)_j (b)_{n-j}.
template <class Coef>
Coef ProductTerm(const Coef* a, const Coef* b, int n) {
  Coef s = a[0] * b[n];
  for (int j = 1; j <= n; ++j) s += a[j] * b[n - j];
  return s;
}

// The same for a affine in time ((a)_j = 0 exactly for j >= 2, as the series
// of a parameter carried as a state component): the terms with j >= 2 are
// exactly zero, so only j = 0, 1 are summed.
template <class Coef>
Coef AffineProductTerm(const Coef* a, const Coef* b, int n) {
  Coef s = a[0] * b[n];
  if (n >= 1) s += a[1] * b[n - 1];
  return s;
}

// Plain doubles, for the approximate series that only feed midpoints and the
// step-size estimate.
inline bool IsExactZero(double x) { return x == 0.0; }
inline void SinCos(double u, double* s, double* k) {
  *s = std::sin(u);
  *k = std::cos(u);
}

inline bool IsExactZero(const INTERVAL& x) { return x.inf == 0.0 && x.sup == 0.0; }
template <int N>
inline bool IsExactZero(const FIntervalN<N>& x) {
  for (const INTERVAL& d : x.d)
    if (!IsExactZero(d)) return false;
  return IsExactZero(x.v);
}

// Order n of s = sin u and k = cos u together, from orders < n of s, k and
// orders <= n of u:
//   (s)_n =  (1/n) sum_{j=1..n} j (u)_j (k)_{n-j}
//   (k)_n = -(1/n) sum_{j=1..n} j (u)_j (s)_{n-j}
// (from s' = k u', k' = -s u'). Only order 0 calls an elementary function.
// ju keeps j (u)_j from earlier orders; this call fills ju[n]. Terms with
// j (u)_j exactly zero contribute exactly zero and are skipped (the series of
// the phase, for one, ends after order 1).
template <class Coef>
void SinCosTerm(const Coef* u, Coef* ju, Coef* s, Coef* k, int n) {
  if (n == 0) {
    SinCos(u[0], &s[0], &k[0]);
    return;
  }
  ju[n] = n == 1 ? u[1] : u[n] * static_cast<double>(n);
  Coef ss = ju[1] * k[n - 1];
  Coef kk = ju[1] * s[n - 1];
  for (int j = 2; j <= n; ++j) {
    if (IsExactZero(ju[j])) continue;
    ss += ju[j] * k[n - j];
    kk += ju[j] * s[n - j];
  }
  const double dn = static_cast<double>(n);
  s[n] = ss / dn;
  k[n] = -(kk / dn);
}

// The same for an argument affine in time ((u)_j = 0 for j >= 2): only the
// j = 1 term of the sums is left,
//   (s)_n = ((u)_1 / n) (k)_{n-1},   (k)_n = -((u)_1 / n) (s)_{n-1},
// that is (s)_n, (k)_n = ((u)_1^n / n!) times sin or cos of (u)_0 and its
// derivatives, without the O(n) sums.
template <class Coef>
void AffineSinCosTerm(const Coef* u, Coef* s, Coef* k, int n) {
  if (n == 0) {
    SinCos(u[0], &s[0], &k[0]);
    return;
  }
  const Coef a = u[1] / static_cast<double>(n);
  s[n] = a * k[n - 1];
  k[n] = -(a * s[n - 1]);
}

// A tape constant in the coefficient type: the enclosure itself for the
// interval types, its midpoint for the approximate double series.
template <class Coef>
struct TapeConstant {
  static INTERVAL Of(const INTERVAL& c) { return c; }
};
template <>
struct TapeConstant<double> {
  static double Of(const INTERVAL& c) { return Mid(c); }
};
