// The values of the options --damping and --forcing: a decimal number d or
// an interval LO:HI of decimals, each naming the real number it spells.
#pragma once

#include <string>

#include "check/parameters.h"

namespace check {

// The tightest interval of doubles holding the real interval the text names
// (LO rounded down, HI rounded up; a single number is both LO and HI). False,
// with a message naming the option and the value, for anything else: empty
// text, extra characters, NaN, infinities, hexadecimal, values beyond the
// doubles, or LO > HI.
bool ParseParameterOption(const std::string& option, const std::string& text, Bounds* out, std::string* why);

}  // namespace check
