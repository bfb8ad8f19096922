// LineSegment: the closed segment from A to B, coordinates as intervals.
#pragma once

#include <utility>

#include "interval/interval.h"
#include "interval/interval_vector.h"
#include "interval/searching_area.h"

class LineSegment {
 public:
  INTERVAL Ax;
  INTERVAL Bx;
  INTERVAL Ay;
  INTERVAL By;

  // May the segment have a point in common with the closed box (touching counts)?
  bool MayIntersected(INTERVAL X, INTERVAL Y) const;
  // Does the segment meet the box for every choice of its coordinates? True
  // only when an end point surely lies in the closed box.
  bool SureIntersected(INTERVAL X, INTERVAL Y) const;

  // Every member has a vector and a box form: the two-interval form on
  // components 1 and 2. SureNot... and MayNot... negate May... and Sure....
  bool MayIntersected(INTERVAL_VECTOR v) const { return MayIntersected(v(1), v(2)); }
  bool MayIntersected(SearchingArea s) const { return MayIntersected(s(1), s(2)); }
  bool SureIntersected(INTERVAL_VECTOR v) const { return SureIntersected(v(1), v(2)); }
  bool SureIntersected(SearchingArea s) const { return SureIntersected(s(1), s(2)); }

  bool SureNotIntersected(INTERVAL X, INTERVAL Y) const { return !MayIntersected(X, Y); }
  bool SureNotIntersected(INTERVAL_VECTOR v) const { return !MayIntersected(std::move(v)); }
  bool SureNotIntersected(SearchingArea s) const { return !MayIntersected(std::move(s)); }
  bool MayNotIntersected(INTERVAL X, INTERVAL Y) const { return !SureIntersected(X, Y); }
  bool MayNotIntersected(INTERVAL_VECTOR v) const { return !SureIntersected(std::move(v)); }
  bool MayNotIntersected(SearchingArea s) const { return !SureIntersected(std::move(s)); }
};
