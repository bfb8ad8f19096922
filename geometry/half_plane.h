// HalfPlane: the open half-plane strictly right of the directed line from A to B.
#pragma once

#include <utility>

#include "interval/interval.h"
#include "interval/interval_vector.h"
#include "interval/searching_area.h"

class HalfPlane {
 public:
  INTERVAL Ax;
  INTERVAL Ay;
  INTERVAL Bx;
  INTERVAL By;

  // The whole box lies strictly right of the line, for every choice.
  bool SureIn(INTERVAL X, INTERVAL Y) const;
  // Some point of the box may lie strictly right of the line.
  bool MayIn(INTERVAL X, INTERVAL Y) const;

  // Vector and box forms: the two-interval form on components 1 and 2.
  // SureNotIn and MayNotIn negate MayIn and SureIn.
  bool SureIn(INTERVAL_VECTOR v) const { return SureIn(v(1), v(2)); }
  bool SureIn(SearchingArea s) const { return SureIn(s(1), s(2)); }
  bool MayIn(INTERVAL_VECTOR v) const { return MayIn(v(1), v(2)); }
  bool MayIn(SearchingArea s) const { return MayIn(s(1), s(2)); }

  bool SureNotIn(INTERVAL X, INTERVAL Y) const { return !MayIn(X, Y); }
  bool SureNotIn(INTERVAL_VECTOR v) const { return !MayIn(std::move(v)); }
  bool SureNotIn(SearchingArea s) const { return !MayIn(std::move(s)); }
  bool MayNotIn(INTERVAL X, INTERVAL Y) const { return !SureIn(X, Y); }
  bool MayNotIn(INTERVAL_VECTOR v) const { return !SureIn(std::move(v)); }
  bool MayNotIn(SearchingArea s) const { return !SureIn(std::move(s)); }
};
