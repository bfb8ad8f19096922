// HalfLine2: the vertical ray from A = (Ax, Ay), upward (Down == 0) or
// downward (any other value).
#pragma once

#include <utility>

#include "interval/interval.h"
#include "interval/interval_vector.h"
#include "interval/searching_area.h"

class HalfLine2 {
 public:
  INTERVAL Ax;
  INTERVAL Ay;
  int Down;

  HalfLine2(INTERVAL ax, INTERVAL ay, int down) : Ax(ax), Ay(ay), Down(down) {}
  // The ray from A through a second point Q: downward exactly when Q lies
  // surely below A (Qy.sup < Ay.inf). Qx is not kept.
  HalfLine2(INTERVAL ax, INTERVAL ay, INTERVAL qx, INTERVAL qy);

  // Does the ray surely miss the closed box? Strict checks: touching is not a miss.
  bool SureNotIntersected(INTERVAL X, INTERVAL Y) const;
  // Writes "Error" to standard output. True only when the start point surely
  // lies in the closed box.
  bool SureIntersected(INTERVAL X, INTERVAL Y) const;

  // Vector and box forms: the two-interval form on components 1 and 2.
  // May... and MayNot... negate SureNot... and Sure....
  bool SureNotIntersected(INTERVAL_VECTOR v) const { return SureNotIntersected(v(1), v(2)); }
  bool SureNotIntersected(SearchingArea s) const { return SureNotIntersected(s(1), s(2)); }
  bool SureIntersected(INTERVAL_VECTOR v) const { return SureIntersected(v(1), v(2)); }
  bool SureIntersected(SearchingArea s) const { return SureIntersected(s(1), s(2)); }

  bool MayIntersected(INTERVAL X, INTERVAL Y) const { return !SureNotIntersected(X, Y); }
  bool MayIntersected(INTERVAL_VECTOR v) const { return !SureNotIntersected(std::move(v)); }
  bool MayIntersected(SearchingArea s) const { return !SureNotIntersected(std::move(s)); }
  bool MayNotIntersected(INTERVAL X, INTERVAL Y) const { return !SureIntersected(X, Y); }
  bool MayNotIntersected(INTERVAL_VECTOR v) const { return !SureIntersected(std::move(v)); }
  bool MayNotIntersected(SearchingArea s) const { return !SureIntersected(std::move(s)); }
};
