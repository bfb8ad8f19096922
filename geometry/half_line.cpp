#include "geometry/half_line.h"

#include "geometry/segment_test.h"

bool HalfLine::SurelyMisses(INTERVAL X, INTERVAL Y) const {
  // A box wholly on one side of the start point is missed unless the ray runs
  // towards that side.
  if (Ax.inf > X.sup && !Runs(kLeft)) return true;
  if (Ay.inf > Y.sup && !Runs(kDown)) return true;
  if (Ax.sup < X.inf && !Runs(kRight)) return true;
  if (Ay.sup < Y.inf && !Runs(kUp)) return true;
  // S encloses Slope*x - y over the box, c the same at the start point: the
  // line is where they are equal, so disjoint enclosures keep the box off it.
  const INTERVAL S = (Slope * X) - Y;
  const INTERVAL c = (Slope * Ax) - Ay;
  return S.sup < c.inf || S.inf > c.sup;
}

bool HalfLine::SurelyMeets(INTERVAL X, INTERVAL Y) const { return PointSurelyInBox(Ax, Ay, X, Y); }
