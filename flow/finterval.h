// FINTERVAL: an interval value together with interval enclosures of its
// gradient with respect to the three initial-state components (forward mode).
// Every operation encloses the exact value and the exact gradient of the
// operation applied to any point of the operand enclosures.
#pragma once

#include "flow/state_dim.h"
#include "interval/interval.h"

class FINTERVAL {
 public:

  INTERVAL v;           // value
  INTERVAL d[kStateDim];    // partial derivatives

  FINTERVAL() = default;
  explicit FINTERVAL(const INTERVAL& value) : v(value) {}
  // The independent variable number i (0-based): gradient e_i.
  static FINTERVAL Variable(const INTERVAL& value, int i) {
    FINTERVAL r(value);
    r.d[i] = INTERVAL(1.0);
    return r;
  }
};

inline FINTERVAL operator+(const FINTERVAL& a, const FINTERVAL& b) {
  FINTERVAL r;
  r.v = a.v + b.v;
  for (int i = 0; i < kStateDim; ++i) r.d[i] = a.d[i] + b.d[i];
  return r;
}
inline FINTERVAL operator-(const FINTERVAL& a, const FINTERVAL& b) {
  FINTERVAL r;
  r.v = a.v - b.v;
  for (int i = 0; i < kStateDim; ++i) r.d[i] = a.d[i] - b.d[i];
  return r;
}
inline FINTERVAL operator-(const FINTERVAL& a) {
  FINTERVAL r;
  r.v = -a.v;
  for (int i = 0; i < kStateDim; ++i) r.d[i] = -a.d[i];
  return r;
}
// Product rule: d(ab) = a db + b da.
inline FINTERVAL operator*(const FINTERVAL& a, const FINTERVAL& b) {
  FINTERVAL r;
  r.v = a.v * b.v;
  for (int i = 0; i < kStateDim; ++i) r.d[i] = a.v * b.d[i] + b.v * a.d[i];
  return r;
}
inline FINTERVAL operator*(const INTERVAL& c, const FINTERVAL& a) {
  FINTERVAL r;
  r.v = c * a.v;
  for (int i = 0; i < kStateDim; ++i) r.d[i] = c * a.d[i];
  return r;
}
inline FINTERVAL operator*(const FINTERVAL& a, const INTERVAL& c) {
  FINTERVAL r;
  r.v = a.v * c;
  for (int i = 0; i < kStateDim; ++i) r.d[i] = a.d[i] * c;
  return r;
}
inline FINTERVAL operator*(const FINTERVAL& a, double c) { return a * INTERVAL(c); }
inline FINTERVAL operator/(const FINTERVAL& a, double c) {
  FINTERVAL r;
  r.v = a.v / c;
  for (int i = 0; i < kStateDim; ++i) r.d[i] = a.d[i] / c;
  return r;
}
inline FINTERVAL& operator+=(FINTERVAL& a, const FINTERVAL& b) { return a = a + b; }

// sin and cos of one argument together: d sin u = cos u du, d cos u = -sin u du.
inline void SinCos(const FINTERVAL& u, FINTERVAL* s, FINTERVAL* k) {
  const INTERVAL su = Sin(u.v), cu = Cos(u.v);
  s->v = su;
  k->v = cu;
  for (int i = 0; i < kStateDim; ++i) {
    s->d[i] = cu * u.d[i];
    k->d[i] = -(su * u.d[i]);
  }
}
inline FINTERVAL Sin(const FINTERVAL& u) {
  FINTERVAL s, k;
  SinCos(u, &s, &k);
  return s;
}
inline FINTERVAL Cos(const FINTERVAL& u) {
  FINTERVAL s, k;
  SinCos(u, &s, &k);
  return k;
}

// The same pair for plain intervals, so the Taylor kernels serve both types.
inline void SinCos(const INTERVAL& u, INTERVAL* s, INTERVAL* k) {
  *s = Sin(u);
  *k = Cos(u);
}
