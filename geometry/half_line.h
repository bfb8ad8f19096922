// HalfLine: the ray from A along the line y = Ay + Slope * (x - Ax), running
// in the directions named by the codes Dir1 and Dir2.
#pragma once

#include "geometry/argument_forms.h"

class HalfLine : public IntersectionPredicates<HalfLine> {
 public:
  // Direction codes; any other value names no direction.
  static constexpr int kRight = 1;
  static constexpr int kDown = 2;
  static constexpr int kLeft = 3;
  static constexpr int kUp = 4;

  INTERVAL Ax;
  INTERVAL Ay;
  INTERVAL Slope;
  int Dir1 = 0;
  int Dir2 = 0;

  HalfLine() = default;
  HalfLine(INTERVAL ax, INTERVAL ay, INTERVAL slope, int dir1, int dir2)
      : Ax(ax), Ay(ay), Slope(slope), Dir1(dir1), Dir2(dir2) {}

  // Every coordinate has finite bounds.
  bool Finite() const { return AllFinite(Ax, Ay, Slope); }

 private:
  friend class IntersectionPredicates<HalfLine>;
  // The tested member is SureNotIntersected; MayIntersected is its negation.
  bool MayMeet(INTERVAL X, INTERVAL Y) const { return !SurelyMisses(X, Y); }
  // True only when the start point surely lies in the closed box.
  bool SurelyMeets(INTERVAL X, INTERVAL Y) const;
  // Does the ray surely miss the closed box? Strict checks: touching is not a miss.
  bool SurelyMisses(INTERVAL X, INTERVAL Y) const;
  bool Runs(int code) const { return Dir1 == code || Dir2 == code; }
};
