#include "geometry/parallelogram.h"

#include <algorithm>

#include "geometry/line_test.h"
#include "geometry/segment_test.h"

namespace {

double Min4(double a, double b, double c, double d) { return std::min(std::min(a, b), std::min(c, d)); }
double Max4(double a, double b, double c, double d) { return std::max(std::max(a, b), std::max(c, d)); }

// The box does not lie wholly strictly left of the directed side P->Q, that
// is strictly outside the quadrilateral beyond that side.
bool NotBeyondSide(const INTERVAL& Px, const INTERVAL& Py, const INTERVAL& Qx, const INTERVAL& Qy,
                   const INTERVAL& X, const INTERVAL& Y) {
  const LineValue side = SideOfLine(Px, Py, Qx, Qy, X, Y);
  return side.D.sup >= side.K.inf;
}

}  // namespace

bool Parallelogram::MayOverlap(INTERVAL X, INTERVAL Y) const {
  return Min4(Ax.inf, Bx.inf, Cx.inf, Dx.inf) <= X.sup && Min4(Ay.inf, By.inf, Cy.inf, Dy.inf) <= Y.sup &&
         Max4(Ax.sup, Bx.sup, Cx.sup, Dx.sup) >= X.inf && Max4(Ay.sup, By.sup, Cy.sup, Dy.sup) >= Y.inf &&
         NotBeyondSide(Ax, Ay, Bx, By, X, Y) && NotBeyondSide(Bx, By, Cx, Cy, X, Y) &&
         NotBeyondSide(Cx, Cy, Dx, Dy, X, Y) && NotBeyondSide(Dx, Dy, Ax, Ay, X, Y);
}

bool Parallelogram::SurelyHolds(INTERVAL X, INTERVAL Y) const {
  // For each choice of clockwise convex corners the quadrilateral is the
  // intersection of the closed half-planes right of its four sides, so a box
  // strictly right of all four lies inside. For counterclockwise corners no
  // point lies right of all four sides, and the answer is false.
  return StrictlyRight(SideOfLine(Ax, Ay, Bx, By, X, Y)) && StrictlyRight(SideOfLine(Bx, By, Cx, Cy, X, Y)) &&
         StrictlyRight(SideOfLine(Cx, Cy, Dx, Dy, X, Y)) && StrictlyRight(SideOfLine(Dx, Dy, Ax, Ay, X, Y));
}

// Side tests decide only on finite bounds (argument_forms.h): otherwise May
// is true and Sure false.
bool Parallelogram::MayIntersectedAD(INTERVAL X, INTERVAL Y) const {
  return !Decidable(*this, X, Y) || SegmentMayMeet(Ax, Ay, Dx, Dy, X, Y);
}

bool Parallelogram::MayIntersectedBC(INTERVAL X, INTERVAL Y) const {
  return !Decidable(*this, X, Y) || SegmentMayMeet(Cx, Cy, Bx, By, X, Y);
}

bool Parallelogram::MayIntersectedABCD(INTERVAL X, INTERVAL Y) const {
  return !Decidable(*this, X, Y) || SegmentMayMeet(Ax, Ay, Bx, By, X, Y) || SegmentMayMeet(Cx, Cy, Dx, Dy, X, Y);
}

bool Parallelogram::MayIntersectedADBC(INTERVAL X, INTERVAL Y) const {
  return MayIntersectedAD(X, Y) || MayIntersectedBC(X, Y);
}

// A side surely meets the box when one of its end corners surely lies in it.
bool Parallelogram::SureIntersectedAD(INTERVAL X, INTERVAL Y) const {
  return Decidable(*this, X, Y) && (PointSurelyInBox(Ax, Ay, X, Y) || PointSurelyInBox(Dx, Dy, X, Y));
}

bool Parallelogram::SureIntersectedBC(INTERVAL X, INTERVAL Y) const {
  return Decidable(*this, X, Y) && (PointSurelyInBox(Cx, Cy, X, Y) || PointSurelyInBox(Bx, By, X, Y));
}

// The end corners of AB and CD are all four corners, and so are those of AD and BC.
bool Parallelogram::SureIntersectedABCD(INTERVAL X, INTERVAL Y) const {
  return SureIntersectedAD(X, Y) || SureIntersectedBC(X, Y);
}

bool Parallelogram::SureIntersectedADBC(INTERVAL X, INTERVAL Y) const {
  return SureIntersectedAD(X, Y) || SureIntersectedBC(X, Y);
}
