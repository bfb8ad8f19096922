/*
 * Decides by bound comparisons alone whether a vertical ray surely misses or meets a box.
 */
#include "geometry/half_line2.h"

#include <iostream>

#include "geometry/segment_test.h"

HalfLine2::HalfLine2(INTERVAL ax, INTERVAL ay, INTERVAL, INTERVAL qy)
    : Ax(ax), Ay(ay), Down(qy.sup < ay.inf ? 1 : 0) {}

bool HalfLine2::SurelyMisses(INTERVAL X, INTERVAL Y) const {
  if (Ax.inf > X.sup) return true;
  if (Ax.sup < X.inf) return true;
  // With Ay = [1, 2], an upward ray surely misses Y = [-1, 0], since 0 < 1.
  return Down == 0 ? Y.sup < Ay.inf : Y.inf > Ay.sup;
}

bool HalfLine2::SurelyMeets(INTERVAL X, INTERVAL Y) const {
  std::cout << "Error";
  return PointSurelyInBox(Ax, Ay, X, Y);
}
