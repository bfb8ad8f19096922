#include "check/decimal_text.h"

#include <mpfr.h>

#include <cstdlib>

#include "check/certificate.h"
#include "check/parameter_option.h"

namespace check {

namespace {

// v rounded to `digits` significant decimals in the direction, as text.
std::string Digits(double v, int digits, mpfr_rnd_t direction) {
  mpfr_t x;
  mpfr_init2(x, 53);
  mpfr_set_d(x, v, MPFR_RNDN);  // exact
  mpfr_exp_t exponent = 0;
  char* raw = mpfr_get_str(nullptr, &exponent, 10, static_cast<size_t>(digits), x, direction);
  std::string mantissa = raw;
  mpfr_free_str(raw);
  mpfr_clear(x);
  const bool negative = mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  // The value is 0.mantissa times 10^exponent.
  std::string text;
  const long e = static_cast<long>(exponent);
  if (mantissa == "0") {
    text = "0";
  } else if (e > 21 || e < -20) {
    text = mantissa.substr(0, 1) + (mantissa.size() > 1 ? "." + mantissa.substr(1) : "") + "e" +
           std::to_string(e - 1);
  } else if (e <= 0) {
    text = "0." + std::string(static_cast<size_t>(-e), '0') + mantissa;
  } else if (static_cast<size_t>(e) >= mantissa.size()) {
    text = mantissa + std::string(static_cast<size_t>(e) - mantissa.size(), '0');
  } else {
    text = mantissa.substr(0, static_cast<size_t>(e)) + "." + mantissa.substr(static_cast<size_t>(e));
  }
  return negative && text != "0" ? "-" + text : text;
}

// The shortest decimal on the given side of v that reads back as v.
std::string Shortest(double v, bool above) {
  for (int digits = 1; digits <= 40; ++digits) {
    const std::string text = Digits(v, digits, above ? MPFR_RNDU : MPFR_RNDD);
    Bounds back{0, 0};
    std::string why;
    if (ParseParameterOption("", text, &back, &why) && (above ? back.lo : back.hi) == v) return text;
  }
  return Digits(v, 40, above ? MPFR_RNDU : MPFR_RNDD);  // not reached: 17 digits always suffice
}

}  // namespace

std::string DecimalAtOrAbove(double v) { return Shortest(v, true); }
std::string DecimalAtOrBelow(double v) { return Shortest(v, false); }

std::string InwardDecimals(const Bounds& b) {
  const std::string lo = DecimalAtOrAbove(b.lo), hi = DecimalAtOrBelow(b.hi);
  // A single double that no decimal names exactly: its exact hexadecimal.
  if (b.lo == b.hi && lo != hi) return "[" + HexOf(b.lo) + ", " + HexOf(b.hi) + "]";
  return "[" + lo + ", " + hi + "]";
}

std::string OptionValueOf(const Bounds& b) {
  const std::string lo = DecimalAtOrAbove(b.lo), hi = DecimalAtOrBelow(b.hi);
  return lo == hi ? lo : lo + ":" + hi;
}

}  // namespace check
