// Enclosures of decimal numbers and intervals written as text, for the
// parameters given on a command line.
#pragma once

#include <optional>
#include <string>

#include "interval/interval.h"

// The tightest interval of doubles holding the real number the decimal text
// spells: an optional sign, digits with at most one point (at least one
// digit), an optional exponent e/E with an optional sign and digits. Nothing
// else, no spaces. None for any other text, or when a bound is not finite.
std::optional<INTERVAL> DecimalEnclosure(const std::string& text);

// "X" (the enclosure of X) or "LO:HI" (from the lower bound of LO's enclosure
// to the upper bound of HI's). None for bad text, LO > HI, or non-finite bounds.
std::optional<INTERVAL> DecimalIntervalEnclosure(const std::string& text);
