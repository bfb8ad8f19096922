// A small RAII wrapper of an MPFR number for the reference computations of
// the tests: round-to-nearest at a fixed high precision.
#pragma once

#include <mpfr.h>

#include <string>

#include "interval/interval.h"

constexpr mpfr_prec_t kRefBits = 256;

class Real {
 public:
  Real() { mpfr_init2(v_, kRefBits), mpfr_set_zero(v_, 1); }
  explicit Real(double x) { mpfr_init2(v_, kRefBits), mpfr_set_d(v_, x, MPFR_RNDN); }
  explicit Real(const std::string& decimal) {
    mpfr_init2(v_, kRefBits);
    mpfr_set_str(v_, decimal.c_str(), 10, MPFR_RNDN);
  }
  Real(const Real& o) { mpfr_init2(v_, kRefBits), mpfr_set(v_, o.v_, MPFR_RNDN); }
  Real& operator=(const Real& o) {
    mpfr_set(v_, o.v_, MPFR_RNDN);
    return *this;
  }
  ~Real() { mpfr_clear(v_); }

  static Real Pi() {
    Real r;
    mpfr_const_pi(r.v_, MPFR_RNDN);
    return r;
  }
  // The nearest double (for messages and approximate use only).
  double ToDouble() const { return mpfr_get_d(v_, MPFR_RNDN); }
  mpfr_srcptr get() const { return v_; }
  mpfr_ptr get() { return v_; }

  friend Real operator+(const Real& a, const Real& b) { return Op(mpfr_add, a, b); }
  friend Real operator-(const Real& a, const Real& b) { return Op(mpfr_sub, a, b); }
  friend Real operator*(const Real& a, const Real& b) { return Op(mpfr_mul, a, b); }
  friend Real operator/(const Real& a, const Real& b) { return Op(mpfr_div, a, b); }
  friend Real operator-(const Real& a) {
    Real r;
    mpfr_neg(r.v_, a.v_, MPFR_RNDN);
    return r;
  }
  Real& operator+=(const Real& b) { return *this = *this + b; }
  friend Real Sin(const Real& a) { return Fn(mpfr_sin, a); }
  friend Real Cos(const Real& a) { return Fn(mpfr_cos, a); }
  friend Real Exp(const Real& a) { return Fn(mpfr_exp, a); }
  friend bool operator<(const Real& a, const Real& b) { return mpfr_less_p(a.v_, b.v_); }

 private:
  using Binary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
  using Unary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
  static Real Op(Binary f, const Real& a, const Real& b) {
    Real r;
    f(r.v_, a.v_, b.v_, MPFR_RNDN);
    return r;
  }
  static Real Fn(Unary f, const Real& a) {
    Real r;
    f(r.v_, a.v_, MPFR_RNDN);
    return r;
  }
  mpfr_t v_;
};

// x.inf <= v <= x.sup, compared exactly.
inline bool Encloses(const INTERVAL& x, const Real& v) {
  return mpfr_cmp_d(v.get(), x.inf) >= 0 && mpfr_cmp_d(v.get(), x.sup) <= 0;
}

// For a value given to 30 significant digits: the exact value lies within
// 1e-29 |ref| of ref (more than half a unit of the 30th digit), so an
// enclosure of it must meet [ref - d, ref + d].
inline bool MeetsDecimal30(const INTERVAL& x, const Real& ref) {
  Real d = ref * Real(1e-29);
  if (d < Real(0.0)) d = -d;
  return mpfr_cmp_d((ref + d).get(), x.inf) >= 0 && mpfr_cmp_d((ref - d).get(), x.sup) <= 0;
}

// The tightest interval of doubles holding the decimal: bounds rounded
// downward and upward by MPFR at 53 bits, so no double parse is trusted.
inline INTERVAL DecimalToInterval(const std::string& decimal) {
  mpfr_t lo, hi;
  mpfr_init2(lo, 53);
  mpfr_init2(hi, 53);
  mpfr_set_str(lo, decimal.c_str(), 10, MPFR_RNDD);
  mpfr_set_str(hi, decimal.c_str(), 10, MPFR_RNDU);
  const INTERVAL r = INTERVAL::FromBounds(mpfr_get_d(lo, MPFR_RNDD), mpfr_get_d(hi, MPFR_RNDU));
  mpfr_clear(lo);
  mpfr_clear(hi);
  return r;
}
