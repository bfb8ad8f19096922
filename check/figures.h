// The fixed figures of the state plane, as exact rational points: each
// literal coordinate is the double nearest to its decimal constant, and the
// derived points are exact sums of those doubles.
#pragma once

#include <vector>

#include "check/exact_plane.h"

namespace check {

struct Figures {
  // Upper edge of the strip, left to right: a, a2, a3, b3, b2, b.
  // Lower edge, left to right: d, d2, d3, c3, c2, c.
  Point a, d, b, c, a2, d2, b2, c2, a3, d3, b3, c3;
  Point o;        // one unit above b2
  Point v;        // (7.5, 2)
  Point u;        // one unit below d2
  Point p;        // 0.2 to the right of d2
  Point p_below;  // one unit below p
  Point v_above;  // one unit above v
};

const Figures& TheFigures();

// A quadrilateral of the strip with corners A, B, C, D in clockwise order.
struct Quad {
  const char* name;
  Point a, b, c, d;
  std::vector<Point> Corners() const { return {a, b, c, d}; }
};

// The five quadrilaterals L, C1, M, C2, R that tile the strip, in this order.
const std::vector<Quad>& StripQuads();
const Quad& QuadL();
const Quad& QuadM();
const Quad& QuadR();

// The starting box [0, 6.28] x [-2, 2] with the nearest doubles as bounds.
struct DoubleBox {
  double x_lo, x_hi, y_lo, y_hi;
};
DoubleBox StartingBox();

}  // namespace check
