#include "proof/parameter_text.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "interval/decimal_enclosure.h"
#include "interval/rational_bounds.h"

const char kParameterBoundsNote[] =
    "(bounds: the shortest decimals inside the box of doubles, each within one unit in the last place)";

std::string ShortestDecimal(double value) {
  // A double's shortest form needs at most 24 characters, so 40 always suffice.
  char text[40];
  const std::to_chars_result end = std::to_chars(text, text + sizeof(text), value);
  return std::string(text, end.ptr);
}

namespace {

// A double has at most 767 significant decimal digits: with them a directed
// decimal is exact.
constexpr int kExactDigits = 800;
// 17 significant digits are closer together than the doubles, so the
// search below always ends by then.
constexpr int kMaxDigits = 17;

enum class Side { kAbove, kBelow };

// True when the decimal d lies within one unit in the last place of x on
// its side: the enclosure of d reaches x on the side that faces it.
bool WithinOneUlp(const std::string& d, double x, Side side) {
  const std::optional<INTERVAL> enclosure = DecimalEnclosure(d);
  if (!enclosure) return false;
  return side == Side::kAbove ? enclosure->inf == x : enclosure->sup == x;
}

std::string ShortestOnSide(double x, Side side) {
  if (!std::isfinite(x)) return ShortestDecimal(x);
  std::string d;
  for (int digits = 1; digits <= kMaxDigits; ++digits) {
    d = side == Side::kAbove ? rational_bounds::DecimalUp(x, digits) : rational_bounds::DecimalDown(x, digits);
    if (WithinOneUlp(d, x, side)) return d;
  }
  return d;  // still on its side of x, only farther than one unit
}

std::string Bracket(const std::string& lo, const std::string& hi) { return "[" + lo + ", " + hi + "]"; }

}  // namespace

std::string DecimalAbove(double x) { return ShortestOnSide(x, Side::kAbove); }
std::string DecimalBelow(double x) { return ShortestOnSide(x, Side::kBelow); }

std::string InnerIntervalText(double lo, double hi) {
  if (lo == hi) {
    const std::string exact = rational_bounds::DecimalDown(lo, kExactDigits);
    return Bracket(exact, exact);
  }
  return Bracket(DecimalAbove(lo), DecimalBelow(hi));
}

std::string OuterIntervalText(double lo, double hi) { return Bracket(DecimalBelow(lo), DecimalAbove(hi)); }

std::string ParameterBoxText(const PendulumParameters& p) {
  return " c in " + InnerIntervalText(p.damping.inf, p.damping.sup) + ", A in " +
         InnerIntervalText(p.forcing.inf, p.forcing.sup);
}
