// Sure forms of the Consequences' negations, for the images of a witness:
// true only when no state of the image box satisfies the Consequence, for
// every choice of the figures' coordinates and of the turn 2 pi.
//
// Statements 1 and 2: moved by -1, 0 or +1 turns the image lies surely inside
// one of the five quadrilaterals, or it lies surely outside the target region
// (surely not strictly right of one of the half-planes that all must hold).
// Statement 4: the image, moved by -1, 0 or +1 turns, lies surely inside L, M
// or R, and one step record in Solutions (the step enclosures of every
// trajectory that led to the image) lies surely in a forbidden set: angles
// below -6.28, above 12.56, or in (6.28, 6.29) with negative velocity.
// Statement 3 has none: a single state fails it only by landing on a curve,
// which no box shows (see proof/refutation.h for the continuity argument).
#pragma once

#include "interval/searching_area.h"

bool SureViolation11(SearchingArea image);
bool SureViolation12(SearchingArea image);
bool SureViolation13(SearchingArea image);
bool SureViolation21(SearchingArea image);
bool SureViolation22(SearchingArea image);
bool SureViolation23(SearchingArea image);
// Reads Solutions and leaves it as it is.
bool SureViolation4(SearchingArea image);

// The image moved by -1, 0 or +1 turns lies surely inside one of the
// quadrilaterals: a state there is not surely outside them.
bool SurelyInStripQuad(const SearchingArea& image, bool only_l_m_r);
