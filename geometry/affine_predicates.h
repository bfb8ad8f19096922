// The figures' Sure predicates on an affine set (geometry/affine_set.h):
// each is true only when it holds for every point of the zonogon met with its
// box, for every choice of the set's and the figure's interval coordinates.
// Each first asks the figure's box form on the set's box, then separating
// axes of the zonogon, so it settles everything the box form settles.
// Non-finite bounds are never evidence: every predicate is false on them.
#pragma once

#include "geometry/affine_set.h"
#include "geometry/half_line2.h"
#include "geometry/half_plane.h"
#include "geometry/line_segment.h"
#include "geometry/parallelogram.h"

// The closed segment (the closed ray) surely meets no point of the set.
bool SureNotIntersected(const LineSegment& segment, const AffineSet& set);
bool SureNotIntersected(const HalfLine2& ray, const AffineSet& set);
// Every point of the set lies strictly right of the half-plane's line.
bool SureIn(const HalfPlane& half_plane, const AffineSet& set);
// No point of the set lies in the closed quadrilateral.
bool SureNotIn(const Parallelogram& quad, const AffineSet& set);
// Neither side AB nor side CD (closed segments) meets the set.
bool SureNotIntersectedABCD(const Parallelogram& quad, const AffineSet& set);
