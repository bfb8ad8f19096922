/*
 * Parses text into GMP rationals without passing through a double. ReadExactNumber strips the sign
 * and lets a slash decide between fraction and decimal; both helpers therefore see unsigned text,
 * and a second sign fails their digit check. The target is written only once the text has been
 * accepted.
 */
#include "scan/exact_number.h"

#include <cctype>

namespace {

bool AllDigits(const std::string& text) {
  // The limit of 400 digits bounds the size of the integers that one argument can create.
  if (text.empty() || text.size() > 400) return false;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool ReadFraction(const std::string& text, std::size_t slash, mpq_class* value) {
  const std::string numerator = text.substr(0, slash), denominator = text.substr(slash + 1);
  if (!AllDigits(numerator) || !AllDigits(denominator)) return false;
  const mpz_class den(denominator, 10);
  // This has to precede canonicalize, which would divide by zero.
  if (den == 0) return false;
  *value = mpq_class(mpz_class(numerator, 10), den);
  value->canonicalize();
  return true;
}

bool ReadDecimal(const std::string& text, mpq_class* value) {
  const std::size_t e = text.find_first_of("eE");
  const std::string mantissa = text.substr(0, e);
  long exponent = 0;
  if (e != std::string::npos) {
    std::string digits = text.substr(e + 1);
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
      negative = digits[0] == '-';
      digits.erase(0, 1);
    }
    // Four digits at most keep std::stol in range and the power of ten below at a workable size.
    if (!AllDigits(digits) || digits.size() > 4) return false;
    exponent = std::stol(digits) * (negative ? -1 : 1);
  }
  const std::size_t point = mantissa.find('.');
  std::string whole = mantissa.substr(0, point), fraction;
  if (point != std::string::npos) fraction = mantissa.substr(point + 1);
  // One side of the point may be empty, as in ".5" or "5.", but not both.
  if (whole.empty() && fraction.empty()) return false;
  if ((!whole.empty() && !AllDigits(whole)) || (!fraction.empty() && !AllDigits(fraction))) return false;
  // Dropping the point multiplies by ten per fraction digit, which the exponent takes back. For
  // "1.5e-3" the digits are 15 and the exponent is -3 - 1 = -4, giving 15/10000, reduced to
  // 3/2000.
  exponent -= static_cast<long>(fraction.size());
  // Base 10 is stated because "0.08" gives the digits "008", which GMP's automatic base would take
  // for octal.
  mpz_class scaled(whole + fraction, 10), power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(exponent < 0 ? -exponent : exponent));
  *value = exponent < 0 ? mpq_class(scaled, power) : mpq_class(scaled * power);
  value->canonicalize();
  return true;
}

}  // namespace

bool ReadExactNumber(const std::string& text, mpq_class* value) {
  std::string body = text;
  bool negative = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.erase(0, 1);
  }
  const std::size_t slash = body.find('/');
  const bool ok = slash != std::string::npos ? ReadFraction(body, slash, value) : ReadDecimal(body, value);
  if (ok && negative) *value = -*value;
  return ok;
}

bool ReadExactRange(const std::string& text, mpq_class* lo, mpq_class* hi) {
  const std::size_t colon = text.find(':');
  // Exactly one colon is accepted: "1:2:3" is refused.
  if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) return false;
  return ReadExactNumber(text.substr(0, colon), lo) && ReadExactNumber(text.substr(colon + 1), hi);
}
