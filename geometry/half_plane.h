// HalfPlane: the open half-plane strictly right of the directed line from A to B.
#pragma once

#include "geometry/argument_forms.h"

class HalfPlane : public RegionPredicates<HalfPlane> {
 public:
  INTERVAL Ax;
  INTERVAL Ay;
  INTERVAL Bx;
  INTERVAL By;

  HalfPlane() = default;
  HalfPlane(INTERVAL ax, INTERVAL ay, INTERVAL bx, INTERVAL by) : Ax(ax), Ay(ay), Bx(bx), By(by) {}

  // Every coordinate has finite bounds.
  bool Finite() const { return AllFinite(Ax, Ay, Bx, By); }

 private:
  friend class RegionPredicates<HalfPlane>;
  // The whole box lies strictly right of the line, for every choice.
  bool SurelyHolds(INTERVAL X, INTERVAL Y) const;
  // Some point of the box may lie strictly right of the line.
  bool MayOverlap(INTERVAL X, INTERVAL Y) const;
};
