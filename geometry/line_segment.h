// LineSegment: the closed segment from A to B, coordinates as intervals.
#pragma once

#include "geometry/argument_forms.h"

class LineSegment : public IntersectionPredicates<LineSegment> {
 public:
  INTERVAL Ax;
  INTERVAL Bx;
  INTERVAL Ay;
  INTERVAL By;

  LineSegment() = default;
  LineSegment(INTERVAL ax, INTERVAL bx, INTERVAL ay, INTERVAL by) : Ax(ax), Bx(bx), Ay(ay), By(by) {}

  // Every coordinate has finite bounds.
  bool Finite() const { return AllFinite(Ax, Bx, Ay, By); }

 private:
  friend class IntersectionPredicates<LineSegment>;
  // May the segment have a point in common with the closed box (touching counts)?
  bool MayMeet(INTERVAL X, INTERVAL Y) const;
  // True only when an end point surely lies in the closed box.
  bool SurelyMeets(INTERVAL X, INTERVAL Y) const;
};
