// FIntervalN<N>: an interval value together with interval enclosures of its
// gradient with respect to the N initial-state components (forward mode);
// FINTERVAL is the one of the three-dimensional pendulum.
// Every operation encloses the exact value and the exact gradient of the
// operation applied to any point of the operand enclosures.
#pragma once

#include "flow/state_dim.h"
#include "interval/interval.h"

template <int N>
class FIntervalN {
 public:
  static constexpr int kDim = N;

  INTERVAL v;     // value
  INTERVAL d[N];  // partial derivatives

  FIntervalN() = default;
  explicit FIntervalN(const INTERVAL& value) : v(value) {}
  // The independent variable number i (0-based): gradient e_i.
  static FIntervalN Variable(const INTERVAL& value, int i) {
    FIntervalN r(value);
    r.d[i] = INTERVAL(1.0);
    return r;
  }
};

using FINTERVAL = FIntervalN<kStateDim>;

template <int N>
inline FIntervalN<N> operator+(const FIntervalN<N>& a, const FIntervalN<N>& b) {
  FIntervalN<N> r;
  r.v = a.v + b.v;
  for (int i = 0; i < N; ++i) r.d[i] = a.d[i] + b.d[i];
  return r;
}
template <int N>
inline FIntervalN<N> operator-(const FIntervalN<N>& a, const FIntervalN<N>& b) {
  FIntervalN<N> r;
  r.v = a.v - b.v;
  for (int i = 0; i < N; ++i) r.d[i] = a.d[i] - b.d[i];
  return r;
}
template <int N>
inline FIntervalN<N> operator-(const FIntervalN<N>& a) {
  FIntervalN<N> r;
  r.v = -a.v;
  for (int i = 0; i < N; ++i) r.d[i] = -a.d[i];
  return r;
}
// Product rule: d(ab) = a db + b da.
template <int N>
inline FIntervalN<N> operator*(const FIntervalN<N>& a, const FIntervalN<N>& b) {
  FIntervalN<N> r;
  r.v = a.v * b.v;
  for (int i = 0; i < N; ++i) r.d[i] = a.v * b.d[i] + b.v * a.d[i];
  return r;
}
template <int N>
inline FIntervalN<N> operator*(const INTERVAL& c, const FIntervalN<N>& a) {
  FIntervalN<N> r;
  r.v = c * a.v;
  for (int i = 0; i < N; ++i) r.d[i] = c * a.d[i];
  return r;
}
template <int N>
inline FIntervalN<N> operator*(const FIntervalN<N>& a, const INTERVAL& c) {
  FIntervalN<N> r;
  r.v = a.v * c;
  for (int i = 0; i < N; ++i) r.d[i] = a.d[i] * c;
  return r;
}
template <int N>
inline FIntervalN<N> operator*(const FIntervalN<N>& a, double c) { return a * INTERVAL(c); }
template <int N>
inline FIntervalN<N> operator/(const FIntervalN<N>& a, double c) {
  FIntervalN<N> r;
  r.v = a.v / c;
  for (int i = 0; i < N; ++i) r.d[i] = a.d[i] / c;
  return r;
}
template <int N>
inline FIntervalN<N>& operator+=(FIntervalN<N>& a, const FIntervalN<N>& b) { return a = a + b; }

// sin and cos of one argument together: d sin u = cos u du, d cos u = -sin u du.
template <int N>
inline void SinCos(const FIntervalN<N>& u, FIntervalN<N>* s, FIntervalN<N>* k) {
  const INTERVAL su = Sin(u.v), cu = Cos(u.v);
  s->v = su;
  k->v = cu;
  for (int i = 0; i < N; ++i) {
    s->d[i] = cu * u.d[i];
    k->d[i] = -(su * u.d[i]);
  }
}
template <int N>
inline FIntervalN<N> Sin(const FIntervalN<N>& u) {
  FIntervalN<N> s, k;
  SinCos(u, &s, &k);
  return s;
}
template <int N>
inline FIntervalN<N> Cos(const FIntervalN<N>& u) {
  FIntervalN<N> s, k;
  SinCos(u, &s, &k);
  return k;
}

// The same pair for plain intervals, so the Taylor kernels serve both types.
inline void SinCos(const INTERVAL& u, INTERVAL* s, INTERVAL* k) {
  *s = Sin(u);
  *k = Cos(u);
}
