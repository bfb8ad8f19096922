// The side of a directed line on which a box lies.
//
// For the line from P to Q, a point (x, y) lies on the line when
// dy*x - dx*y = K, strictly right of it when the value is greater and strictly
// left when it is smaller (dy = Qy - Py, dx = Qx - Px, K = dy*Px - dx*Py).
// D encloses dy*x - dx*y over the whole box and every choice of the figure's
// coordinates, K encloses the line constant over the same choices; both use the
// same dy and dx, so a comparison of D's bound with K's opposite bound decides
// the side for every choice at once.
#pragma once

#include "interval/interval.h"

struct LineValue {
  INTERVAL D;  // line value of the box
  INTERVAL K;  // line constant
};

// dy = Qy - Py, dx = Qx - Px; D = (dy * X) - (dx * Y); K = (dy * Px) - (dx * Py).
LineValue SideOfLine(const INTERVAL& Px, const INTERVAL& Py, const INTERVAL& Qx, const INTERVAL& Qy,
                     const INTERVAL& X, const INTERVAL& Y);

// The whole box lies strictly right of the line, for every choice.
inline bool StrictlyRight(const LineValue& v) { return v.D.inf > v.K.sup; }
// The whole box lies strictly left of the line, for every choice.
inline bool StrictlyLeft(const LineValue& v) { return v.D.sup < v.K.inf; }
