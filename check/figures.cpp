/*
 * Builds the fixed corner points once as exact rationals and cuts the strip's quadrilaterals from
 * them. Both tables are function-local statics filled on first use, so MakeQuads gets complete
 * points from TheFigures whatever the order of static initialisation.
 */
#include "check/figures.h"

namespace check {

namespace {

// The compiler turns each decimal literal into the nearest double; the
// conversion to Rational is exact.
Point At(double x, double y) { return Point{Rational(x), Rational(y)}; }

Figures MakeFigures() {
  Figures f;
  f.a = At(1.0, -0.985);
  f.d = At(1.226, -1.35);
  f.b = At(3.8, 1.258);
  f.c = At(4.412, 1.202);
  f.a2 = At(1.97, -0.208);
  f.d2 = At(2.266, -0.516);
  f.b2 = At(3.197, 0.775);
  f.c2 = At(3.398, 0.389);
  f.a3 = At(2.436, 0.166);
  f.d3 = At(2.758, -0.123);
  f.b3 = At(2.481, 0.201);
  f.c3 = At(2.796, -0.092);
  const Rational one(1);
  f.o = Point{f.b2.x, one + f.b2.y};
  f.v = At(7.5, 2.0);
  // The unit is subtracted as a Rational, so the offset from d2 is exactly 1, with no second
  // rounding.
  f.u = Point{f.d2.x, f.d2.y - one};
  f.p = Point{Rational(0.2) + f.d2.x, f.d2.y};
  f.p_below = Point{f.p.x, f.p.y - one};
  f.v_above = Point{f.v.x, one + f.v.y};
  return f;
}

std::vector<Quad> MakeQuads() {
  const Figures& f = TheFigures();
  // Neighbours share an edge: corners B and C of one are A and D of the next, as a2 and d2 join L
  // to C1.
  return {Quad{"L", f.a, f.a2, f.d2, f.d}, Quad{"C1", f.a2, f.a3, f.d3, f.d2},
          Quad{"M", f.a3, f.b3, f.c3, f.d3}, Quad{"C2", f.b3, f.b2, f.c2, f.c3},
          Quad{"R", f.b2, f.b, f.c, f.c2}};
}

}  // namespace

const Figures& TheFigures() {
  static const Figures figures = MakeFigures();
  return figures;
}

const std::vector<Quad>& StripQuads() {
  static const std::vector<Quad> quads = MakeQuads();
  return quads;
}

// These indices rely on the order in MakeQuads.
const Quad& QuadL() { return StripQuads()[0]; }
const Quad& QuadM() { return StripQuads()[2]; }
const Quad& QuadR() { return StripQuads()[4]; }

DoubleBox StartingBox() { return DoubleBox{0.0, 6.28, -2.0, 2.0}; }

}  // namespace check
