#include "check/sure_violation.h"

#include "check/figures.h"
#include "check/two_pi.h"

namespace check {

namespace {

std::vector<Point> Corners(const ExactBox& box) {
  const std::array<Point, 4> c = CornersOf(box);
  return std::vector<Point>(c.begin(), c.end());
}

// The closed quadrilateral (clockwise corners: inside is right of every side,
// where SideValue >= 0) holds every point.
bool PointsInClosedQuad(const std::vector<Point>& points, const Quad& q) {
  const std::vector<Point> c = q.Corners();
  for (size_t i = 0; i < c.size(); ++i) {
    const DirectedLine side{c[i], c[(i + 1) % c.size()]};
    for (const Point& z : points) {
      if (sgn(SideValue(side, z)) < 0) return false;
    }
  }
  return true;
}

// No point lies in the open right side of the line (every SideValue <= 0).
bool PointsOffOpenSide(const std::vector<Point>& points, const DirectedLine& line) {
  for (const Point& z : points) {
    if (sgn(SideValue(line, z)) > 0) return false;
  }
  return true;
}

// The region holds every image point; either of its two enclosures decides.
template <class Test>
bool RegionSurely(const ImageRegion& r, const Test& test) {
  if (test(Corners(r.box))) return true;
  const std::vector<Point>& polygon = r.Polygon();
  return !polygon.empty() && test(polygon);
}

bool InClosedQuad(const ImageRegion& r, const Quad& q) {
  return RegionSurely(r, [&q](const std::vector<Point>& p) { return PointsInClosedQuad(p, q); });
}
bool OffOpenSide(const ImageRegion& r, const DirectedLine& line) {
  return RegionSurely(r, [&line](const std::vector<Point>& p) { return PointsOffOpenSide(p, line); });
}

// Moved by -1, 0 or +1 turns, the image lies in one of the quadrilaterals.
bool InAStripQuad(const ImageRegion& image, bool only_l_m_r) {
  for (int k : {0, -1, 1}) {
    const ImageRegion moved = MovedByTurns(image, k);
    for (const Quad& q : StripQuads()) {
      const std::string name = q.name;
      if (only_l_m_r && name != "L" && name != "M" && name != "R") continue;
      if (InClosedQuad(moved, q)) return true;
    }
  }
  return false;
}

// Statements 1 and 2: the region the image must lie in is H1 ∩ H2 (moved by
// k1) and (H3 ∩ H4) ∪ H5 (moved by k2), open half-planes right of lines.
struct TargetRegion {
  int k1, k2;
  DirectedLine h1, h2, h3, h4, h5;
};

TargetRegion TargetOf(Statement s) {
  const Figures& f = TheFigures();
  int k1 = 0;
  if (s == Statement::Cond11 || s == Statement::Cond21) k1 = 1;
  if (s == Statement::Cond13 || s == Statement::Cond23) k1 = -1;
  if (s == Statement::Cond11 || s == Statement::Cond12 || s == Statement::Cond13) {
    return TargetRegion{k1, k1 + 1, {f.d2, f.u}, {f.o, f.b2}, {f.p_below, f.p}, {f.p, f.v}, {f.v, f.v_above}};
  }
  return TargetRegion{k1, k1, {f.u, f.d2}, {f.b2, f.o}, {f.v_above, f.v}, {f.v, f.p}, {f.p, f.p_below}};
}

bool OutsideTarget(Statement s, const ImageRegion& image) {
  const TargetRegion t = TargetOf(s);
  const ImageRegion first = MovedByTurns(image, t.k1);
  if (OffOpenSide(first, t.h1) || OffOpenSide(first, t.h2)) return true;
  const ImageRegion second = MovedByTurns(image, t.k2);
  return OffOpenSide(second, t.h5) && (OffOpenSide(second, t.h3) || OffOpenSide(second, t.h4));
}

// The piece lies within the period and wholly in a forbidden set.
bool PieceForbidden(const TrajectoryPiece& p) {
  if (!(p.time.lo >= 0.0) || !(Rational(p.time.lo) < TwoPi().lo)) return false;
  const Bounds& a = p.angle;
  const Bounds& w = p.velocity;
  return a.hi < -6.28 || a.lo > 12.56 || (a.lo > 6.28 && a.hi < 6.29 && w.hi <= 0.0);
}

bool SegmentCondition(Statement s, Point* e, Point* f) {
  const Figures& g = TheFigures();
  switch (s) {
    case Statement::Cond11: *e = g.d2, *f = g.a2; return true;  // side BC of L
    case Statement::Cond12: *e = g.a3, *f = g.d3; return true;  // side AD of M
    case Statement::Cond13: *e = g.b2, *f = g.c2; return true;  // side AD of R
    case Statement::Cond21: *e = g.a, *f = g.d; return true;    // side AD of L
    case Statement::Cond22: *e = g.c3, *f = g.b3; return true;  // side BC of M
    case Statement::Cond23: *e = g.c, *f = g.b; return true;    // side BC of R
    default: return false;
  }
}

}  // namespace

bool WitnessConditionHolds(Statement statement, const ExactBox& box) {
  Point e, f;
  if (SegmentCondition(statement, &e, &f)) return BoxMeetsSegment(box, e, f);
  if (statement != Statement::Cond4) return false;
  const std::vector<Point> corners = Corners(box);
  return PointsInClosedQuad(corners, QuadL()) || PointsInClosedQuad(corners, QuadM()) ||
         PointsInClosedQuad(corners, QuadR());
}

bool ConsequenceSurelyFails(Statement statement, const ImageRegion& image, const std::vector<TrajectoryPiece>& steps) {
  Point e, f;
  if (SegmentCondition(statement, &e, &f)) return InAStripQuad(image, false) || OutsideTarget(statement, image);
  if (statement != Statement::Cond4 || !InAStripQuad(image, true)) return false;
  for (const TrajectoryPiece& p : steps) {
    if (PieceForbidden(p)) return true;
  }
  return false;
}

}  // namespace check
