#include "interval/decimal_enclosure.h"

#include <mpfr.h>

#include <cctype>
#include <cmath>

#include "interval/mpfr_directed.h"
#include "interval/rounding.h"

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The decimal syntax alone; MPFR's reader would also take hexadecimal,
// "inf", "nan", spaces and other bases.
bool IsDecimal(const std::string& s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exponent_digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  return i == s.size();
}

// The decimal rounded to a double in direction rnd. MPFR rounds correctly to
// 53 bits in that direction, and the conversion to a double rounds again in
// the same direction (only subnormals change), so the result is a bound of the
// stated side.
double Rounded(const std::string& s, mpfr_rnd_t rnd) {
  mpfr_directed::ReleaseCachesAtThreadExit();
  rounding::RoundNearest nearest;
  mpfr_t x;
  mpfr_init2(x, 53);
  mpfr_strtofr(x, s.c_str(), nullptr, 10, rnd);
  const double r = mpfr_get_d(x, rnd);
  mpfr_clear(x);
  return r;
}

// A decimal as sign, significant digits (no leading or trailing zeros) and the
// power of ten of the last digit: value = (-1)^negative digits 10^exponent.
struct ExactDecimal {
  bool negative = false;
  std::string digits;  // empty for zero
  long long exponent = 0;
};

// Exponents beyond this are refused: no finite double needs them.
constexpr long long kMaxExponent = 1000000;

std::optional<ExactDecimal> Normalise(const std::string& s) {
  ExactDecimal d;
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') d.negative = s[i++] == '-';
  long long shift = 0;
  for (bool after_point = false; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
    if (s[i] == '.') {
      after_point = true;
      continue;
    }
    d.digits += s[i];
    if (after_point) --shift;
  }
  long long exponent = 0;
  if (i < s.size()) {
    const std::string e = s.substr(i + 1);
    const std::size_t first = (e[0] == '+' || e[0] == '-') ? 1 : 0;
    const std::size_t nonzero = e.find_first_not_of('0', first);
    if (nonzero != std::string::npos && e.size() - nonzero > 7) return std::nullopt;
    exponent = nonzero == std::string::npos ? 0 : std::stoll(e.substr(nonzero));
    if (e[0] == '-') exponent = -exponent;
    if (exponent > kMaxExponent || exponent < -kMaxExponent) return std::nullopt;
  }
  const std::size_t lead = d.digits.find_first_not_of('0');
  if (lead == std::string::npos) return ExactDecimal{};  // zero, whatever its sign
  d.digits.erase(0, lead);
  const std::size_t last = d.digits.find_last_not_of('0');
  shift += static_cast<long long>(d.digits.size() - 1 - last);
  d.digits.erase(last + 1);
  d.exponent = exponent + shift;
  return d;
}

// Sign of |a| - |b|.
int CompareMagnitude(const ExactDecimal& a, const ExactDecimal& b) {
  if (a.digits.empty() || b.digits.empty()) return a.digits.empty() ? (b.digits.empty() ? 0 : -1) : 1;
  // Power of ten of the leading digit.
  const long long lead_a = a.exponent + static_cast<long long>(a.digits.size());
  const long long lead_b = b.exponent + static_cast<long long>(b.digits.size());
  if (lead_a != lead_b) return lead_a < lead_b ? -1 : 1;
  const int c = a.digits.compare(b.digits);  // same leading power: digit by digit, shorter is smaller
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Sign of a - b, exactly.
int Compare(const ExactDecimal& a, const ExactDecimal& b) {
  const bool a_neg = a.negative && !a.digits.empty(), b_neg = b.negative && !b.digits.empty();
  if (a_neg != b_neg) return a_neg ? -1 : 1;
  const int m = CompareMagnitude(a, b);
  return a_neg ? -m : m;
}

}  // namespace

std::optional<INTERVAL> DecimalEnclosure(const std::string& text) {
  if (!IsDecimal(text) || !Normalise(text)) return std::nullopt;
  const double lo = Rounded(text, MPFR_RNDD), hi = Rounded(text, MPFR_RNDU);
  if (!std::isfinite(lo) || !std::isfinite(hi)) return std::nullopt;
  // -0 and +0 are one number; the interval keeps +0 so that its text is the same.
  return INTERVAL(lo + 0.0, hi + 0.0);
}

std::optional<INTERVAL> DecimalIntervalEnclosure(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return DecimalEnclosure(text);
  const std::optional<INTERVAL> lo = DecimalEnclosure(text.substr(0, colon));
  const std::optional<INTERVAL> hi = DecimalEnclosure(text.substr(colon + 1));
  if (!lo || !hi) return std::nullopt;
  // Reversed as real numbers, even when both round into the same double.
  if (Compare(*Normalise(text.substr(0, colon)), *Normalise(text.substr(colon + 1))) > 0) return std::nullopt;
  return INTERVAL(lo->inf, hi->sup);
}
