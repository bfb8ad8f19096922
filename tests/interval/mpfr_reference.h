// High-precision reference values for the interval tests: a small RAII wrapper
// over MPFR numbers and the directed conversions to double that containment
// and tightness checks compare against.
#pragma once

#include <mpfr.h>

namespace reference {

constexpr mpfr_prec_t kBits = 256;

class Real {
 public:
  explicit Real(mpfr_prec_t bits = kBits) { mpfr_init2(v_, bits); }
  explicit Real(double x, mpfr_prec_t bits = kBits) {
    mpfr_init2(v_, bits);
    mpfr_set_d(v_, x, MPFR_RNDN);  // exact
  }
  Real(const Real& o) {
    mpfr_init2(v_, mpfr_get_prec(o.v_));
    mpfr_set(v_, o.v_, MPFR_RNDN);
  }
  Real& operator=(const Real& o) {
    mpfr_set_prec(v_, mpfr_get_prec(o.v_));
    mpfr_set(v_, o.v_, MPFR_RNDN);
    return *this;
  }
  ~Real() { mpfr_clear(v_); }

  mpfr_ptr get() { return v_; }
  mpfr_srcptr get() const { return v_; }

  // The largest double <= this value, and the smallest double >= it. Because
  // the double grid is part of the grid at this precision, rounding a value
  // that was itself rounded the same way at this precision gives the directed
  // rounding of the true value.
  double Down() const { return mpfr_get_d(v_, MPFR_RNDD); }
  double Up() const { return mpfr_get_d(v_, MPFR_RNDU); }

  bool operator<(const Real& o) const { return mpfr_less_p(v_, o.v_) != 0; }

 private:
  mpfr_t v_;
};

// Binary operation of two doubles at kBits, rounded in direction rnd.
inline Real Apply(int (*op)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t), double a, double b,
                  mpfr_rnd_t rnd) {
  Real r;
  op(r.get(), Real(a).get(), Real(b).get(), rnd);
  return r;
}

}  // namespace reference
