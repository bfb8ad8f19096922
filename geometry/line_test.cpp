/*
 * Computes interval line values that place a box beside a directed line.
 */
#include "geometry/line_test.h"

LineValue SideOfLine(const INTERVAL& Px, const INTERVAL& Py, const INTERVAL& Qx, const INTERVAL& Qy,
                     const INTERVAL& X, const INTERVAL& Y) {
  const INTERVAL dy = Qy - Py;
  const INTERVAL dx = Qx - Px;
  // For P = (0, 0), Q = (0, 2) and X = [1, 1], D = 2 exceeds K = 0: right.
  return LineValue{(dy * X) - (dx * Y), (dy * Px) - (dx * Py)};
}
