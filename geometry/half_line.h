// HalfLine: the ray from A along the line y = Ay + Slope * (x - Ax), running
// in the directions named by the codes Dir1 and Dir2.
#pragma once

#include <utility>

#include "interval/interval.h"
#include "interval/interval_vector.h"
#include "interval/searching_area.h"

class HalfLine {
 public:
  // Direction codes; any other value names no direction.
  static constexpr int kRight = 1;
  static constexpr int kDown = 2;
  static constexpr int kLeft = 3;
  static constexpr int kUp = 4;

  INTERVAL Ax;
  INTERVAL Ay;
  INTERVAL Slope;
  int Dir1;
  int Dir2;

  // Does the ray surely miss the closed box? Strict checks: touching is not a miss.
  bool SureNotIntersected(INTERVAL X, INTERVAL Y) const;
  // Does the ray meet the box for every choice? True only when the start
  // point surely lies in the closed box.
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

 private:
  bool Runs(int code) const { return Dir1 == code || Dir2 == code; }
};
