// The figure tests the Consequences ask, spelt alike for both forms of an
// image: a box (SearchingArea) asks the figures' box forms, an AffineSet
// their affine forms, so each Consequence is written once, as a template.
#pragma once

#include "geometry/affine_predicates.h"
#include "interval/searching_area.h"

inline bool SureNotIn(const Parallelogram& q, const SearchingArea& s) { return q.SureNotIn(s); }
inline bool SureNotIntersectedABCD(const Parallelogram& q, const SearchingArea& s) {
  return q.SureNotIntersectedABCD(s);
}
inline bool SureIn(const HalfPlane& h, const SearchingArea& s) { return h.SureIn(s); }
inline bool SureNotIntersected(const LineSegment& f, const SearchingArea& s) { return f.SureNotIntersected(s); }
inline bool SureNotIntersected(const HalfLine2& f, const SearchingArea& s) { return f.SureNotIntersected(s); }
