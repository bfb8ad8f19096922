// A rigorous enclosure of 2*pi by rationals, and boxes moved by whole turns.
#pragma once

#include "check/exact_plane.h"

namespace check {

struct TwoPiBounds {
  Rational lo, hi;  // lo < 2*pi < hi
};

const TwoPiBounds& TwoPi();

// A box containing every point (x + turns * 2*pi, y) with (x, y) in the box:
// the angle bounds move by the end of the enclosure that makes them outward.
ExactBox MovedByTurns(const ExactBox& box, int turns);

}  // namespace check
