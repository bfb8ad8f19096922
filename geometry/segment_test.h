// Box tests on a closed segment and on a point, shared by the segment and the
// sides of a quadrilateral.
#pragma once

#include "interval/interval.h"

// True unless the closed segment from E to F surely misses the closed box
// X x Y. Touching counts as meeting. Six non-strict checks, in this order,
// the first that fails gives false: the segment is not wholly left of the box,
// not wholly above it, the box is not wholly strictly right of the line E->F,
// not wholly right, not wholly below, the box is not wholly strictly left.
bool SegmentMayMeet(const INTERVAL& Ex, const INTERVAL& Ey, const INTERVAL& Fx, const INTERVAL& Fy,
                    const INTERVAL& X, const INTERVAL& Y);

// The point lies in the closed box for every choice of its coordinates.
inline bool PointSurelyInBox(const INTERVAL& px, const INTERVAL& py, const INTERVAL& X, const INTERVAL& Y) {
  return X.inf <= px.inf && px.sup <= X.sup && Y.inf <= py.inf && py.sup <= Y.sup;
}
