/*
 * Rules out a meeting by comparing coordinate ranges and one line evaluation that serves both
 * sides.
 */
#include "geometry/segment_test.h"

#include <algorithm>

#include "geometry/line_test.h"

bool SegmentMayMeet(const INTERVAL& Ex, const INTERVAL& Ey, const INTERVAL& Fx, const INTERVAL& Fy,
                    const INTERVAL& X, const INTERVAL& Y) {
  // A NaN X.inf fails this negated test and so reads as a sure miss.
  if (!(std::max(Ex.sup, Fx.sup) >= X.inf)) return false;
  if (!(std::min(Ey.inf, Fy.inf) <= Y.sup)) return false;
  const LineValue side = SideOfLine(Ex, Ey, Fx, Fy, X, Y);
  if (!(side.D.inf <= side.K.sup)) return false;
  if (!(std::min(Ex.inf, Fx.inf) <= X.sup)) return false;
  if (!(std::max(Ey.sup, Fy.sup) >= Y.inf)) return false;
  // D = [1, 3] and K = [2, 4] pass both line checks: 1 <= 4 and 3 >= 2.
  return side.D.sup >= side.K.inf;
}
