#include "geometry/half_plane.h"

#include "geometry/line_test.h"

bool HalfPlane::SurelyHolds(INTERVAL X, INTERVAL Y) const { return StrictlyRight(SideOfLine(Ax, Ay, Bx, By, X, Y)); }

bool HalfPlane::MayOverlap(INTERVAL X, INTERVAL Y) const {
  // Some point may have a line value above the constant: D.sup > K.inf.
  const LineValue side = SideOfLine(Ax, Ay, Bx, By, X, Y);
  return side.D.sup > side.K.inf;
}
