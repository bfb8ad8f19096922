/*
 * Turns exact rationals into double bounds, and doubles into decimal bounds, through 53-bit MPFR
 * values. The four public functions only pick a direction for Rounded or Decimal, which both
 * register the thread's cache release and switch to round-to-nearest before using MPFR.
 */
#include "interval/rational_bounds.h"

#include <mpfr.h>

#include <cstdlib>
#include <vector>

#include "interval/mpfr_directed.h"
#include "interval/rounding.h"

namespace rational_bounds {

namespace {

double Rounded(mpq_srcptr q, mpfr_rnd_t rnd) {
  mpfr_directed::ReleaseCachesAtThreadExit();
  rounding::RoundNearest nearest;
  mpfr_t x;
  mpfr_init2(x, 53);
  mpfr_set_q(x, q, rnd);
  const double r = mpfr_get_d(x, rnd);
  mpfr_clear(x);
  return r;
}

// "%.<digits>R<D|U>g": MPFR rounds the decimal text itself in the direction.
std::string Decimal(double x, int digits, char direction) {
  mpfr_directed::ReleaseCachesAtThreadExit();
  rounding::RoundNearest nearest;
  mpfr_t value;
  mpfr_init2(value, 53);
  mpfr_set_d(value, x, MPFR_RNDN);  // exact
  const std::string format = "%." + std::to_string(digits) + "R" + direction + "g";
  // This first call only measures: 0.08 rounded down to 3 digits gives 4 characters, and the extra
  // byte below holds the terminating null.
  const int size = mpfr_snprintf(nullptr, 0, format.c_str(), value);
  std::vector<char> text(static_cast<std::size_t>(size) + 1);
  mpfr_snprintf(text.data(), text.size(), format.c_str(), value);
  mpfr_clear(value);
  return std::string(text.data());
}

}  // namespace

double Down(mpq_srcptr q) { return Rounded(q, MPFR_RNDD); }
double Up(mpq_srcptr q) { return Rounded(q, MPFR_RNDU); }

std::string DecimalDown(double x, int digits) { return Decimal(x, digits, 'D'); }
std::string DecimalUp(double x, int digits) { return Decimal(x, digits, 'U'); }

}  // namespace rational_bounds
