#include "interval/mpfr_directed.h"

#include "interval/rounding.h"

namespace mpfr_directed {

double Evaluate(Function f, double x, mpfr_rnd_t rnd) {
  rounding::RoundNearest nearest;
  mpfr_t in, out;
  mpfr_init2(in, 53);
  mpfr_init2(out, 53);
  mpfr_set_d(in, x, MPFR_RNDN);  // exact
  f(out, in, rnd);
  const double r = mpfr_get_d(out, rnd);
  mpfr_clear(in);
  mpfr_clear(out);
  return r;
}

}  // namespace mpfr_directed
