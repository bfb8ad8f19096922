#include "check/parameter_option.h"

#include <mpfr.h>

#include <cmath>

namespace check {

namespace {

// One decimal rounded to a double in the given direction. MPFR rounds the
// decimal once to 53 bits and mpfr_get_d once more in the same direction;
// every double is a 53-bit number, so the result is the nearest double on
// that side of the decimal (subnormals included).
bool DecimalToDouble(const std::string& text, mpfr_rnd_t direction, double* out) {
  if (text.empty() || text.find_first_of("0123456789") == std::string::npos) return false;
  // Plain decimals only: this excludes the spellings of infinity and NaN,
  // hexadecimal and leading white space, which mpfr_strtofr would accept.
  if (text.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
  mpfr_t value;
  mpfr_init2(value, 53);
  char* end = nullptr;
  mpfr_strtofr(value, text.c_str(), &end, 10, direction);
  const bool whole = end == text.c_str() + text.size();
  const double d = mpfr_get_d(value, direction);
  mpfr_clear(value);
  if (!whole || !std::isfinite(d)) return false;
  *out = d;
  return true;
}

}  // namespace

bool ParseParameterOption(const std::string& option, const std::string& text, Bounds* out, std::string* why) {
  const std::string named = "bad value for " + option + ": \"" + text + "\"";
  const size_t colon = text.find(':');
  const std::string lo_text = colon == std::string::npos ? text : text.substr(0, colon);
  const std::string hi_text = colon == std::string::npos ? text : text.substr(colon + 1);
  Bounds b{0, 0};
  if (!DecimalToDouble(lo_text, MPFR_RNDD, &b.lo) || !DecimalToDouble(hi_text, MPFR_RNDU, &b.hi)) {
    *why = named + " (expected a decimal number or LO:HI, finite)";
    return false;
  }
  if (!(b.lo <= b.hi)) {
    *why = named + " (the interval is empty: LO > HI)";
    return false;
  }
  *out = b;
  return true;
}

}  // namespace check
