// A segment or ray E + t D, t in [0, t_max], tested against an affine set:
// the range of t in which it may lie in the set's box, then separating axes
// of the clipped path and the zonogon.
#pragma once

#include "geometry/affine_set.h"

struct Path {
  INTERVAL Ex, Ey;  // start point
  INTERVAL Dx, Dy;  // direction: the end point minus the start for a segment
  double t_max;     // 1 for a segment, +infinity for a ray
};

// An outward enclosure of the t in [0, t_max] at which the path may lie in
// the box H (every choice of its coordinates): the range (H_i - E_i) / D_i of
// each axis whose D_i keeps one sign, met with [0, t_max]. Sets empty when no
// such t exists (then the path misses the box).
INTERVAL ClipToBox(const Path& path, const INTERVAL H[2], bool& empty);

// The path surely misses the set: it misses the set's box, or its part in
// the box is strictly apart from the zonogon on the path's normal or on the
// normal of a generator. False on a ray whose clipped range stays unbounded.
bool PathMisses(const Path& path, const AffineSet& set);
