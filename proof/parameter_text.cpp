/*
 * Writes a parameter box as text, each bound through ShortestDecimal.
 */
#include "proof/parameter_text.h"

#include <charconv>

std::string ShortestDecimal(double value) {
  // A double's shortest form needs at most 24 characters, so 40 always suffice.
  char text[40];
  const std::to_chars_result end = std::to_chars(text, text + sizeof(text), value);
  return std::string(text, end.ptr);
}

namespace {

std::string IntervalText(const INTERVAL& x) { return "[" + ShortestDecimal(x.inf) + ", " + ShortestDecimal(x.sup) + "]"; }

}  // namespace

std::string ParameterBoxText(const PendulumParameters& p) {
  return " c in " + IntervalText(p.damping) + ", A in " + IntervalText(p.forcing);
}
