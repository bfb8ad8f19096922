// HalfLine2: the vertical ray from A = (Ax, Ay), upward (Down == 0) or
// downward (any other value).
#pragma once

#include "geometry/argument_forms.h"

class HalfLine2 : public IntersectionPredicates<HalfLine2> {
 public:
  INTERVAL Ax;
  INTERVAL Ay;
  int Down;

  HalfLine2(INTERVAL ax, INTERVAL ay, int down) : Ax(ax), Ay(ay), Down(down) {}
  // The ray from A through a second point Q: downward exactly when Q lies
  // surely below A (Qy.sup < Ay.inf). Qx is not kept.
  HalfLine2(INTERVAL ax, INTERVAL ay, INTERVAL qx, INTERVAL qy);

  // Every coordinate has finite bounds.
  bool Finite() const { return AllFinite(Ax, Ay); }

 private:
  friend class IntersectionPredicates<HalfLine2>;
  // The tested member is SureNotIntersected; MayIntersected is its negation.
  bool MayMeet(INTERVAL X, INTERVAL Y) const { return !SurelyMisses(X, Y); }
  // Writes "Error" to standard output. True only when the start point surely
  // lies in the closed box.
  bool SurelyMeets(INTERVAL X, INTERVAL Y) const;
  // Does the ray surely miss the closed box? Strict checks: touching is not a miss.
  bool SurelyMisses(INTERVAL X, INTERVAL Y) const;
};
