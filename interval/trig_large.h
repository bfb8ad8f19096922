// sin(x + shift * pi/2) over intervals the fast reduction does not take:
// bounds of any magnitude, and infinite or NaN bounds.
#pragma once

#include "interval/interval.h"

namespace trig {

// shift is 0 (sine) or 1 (cosine). Takes its own rounding guard.
INTERVAL SinShiftedByMpfr(INTERVAL x, int shift);

}  // namespace trig
