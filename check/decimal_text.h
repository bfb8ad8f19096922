// Decimals for bounds of doubles: the shortest decimal on one side of a double
// that reads back as that double when rounded towards it.
#pragma once

#include <string>

#include "check/parameters.h"

namespace check {

// The shortest decimal d >= v that rounds down to v (so d < the next double).
std::string DecimalAtOrAbove(double v);
// The shortest decimal d <= v that rounds up to v.
std::string DecimalAtOrBelow(double v);

// "[lo', hi']" with lo' = DecimalAtOrAbove(lo), hi' = DecimalAtOrBelow(hi):
// every real between them lies in the interval of doubles, and the option
// value lo':hi' reads back as exactly that interval.
std::string InwardDecimals(const Bounds& b);

// "lo':hi'" as above, or one number when both are the same decimal.
std::string OptionValueOf(const Bounds& b);

}  // namespace check
