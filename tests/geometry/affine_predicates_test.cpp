// The figures' Sure predicates on affine sets against exact rational
// geometry: random slanted zonogons met with boxes and random figures near
// them (every true answer is checked on every choice of the figure's
// coordinates at their bounds and on several choices of the set's), a table
// of hand cases the hull cannot settle, and the outward rounding of the
// projections and of the clipped range.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/affine_predicates.h"
#include "geometry/clipped_path.h"
#include "tests/geometry/exact_zonogon.h"
#include "tests/geometry/random_figures.h"

namespace {

using exact::Point;
using exact::Polygon;
using exact::Q;

Q Middle(const INTERVAL& x) { return (Q(x.inf) + Q(x.sup)) / 2; }
Q Radius(const INTERVAL& x) { return (Q(x.sup) - Q(x.inf)) / 2; }

// Exact polygons of the set: its centre box as two more generators, each
// generator at its lower bounds, at its upper bounds, and at the two mixes.
std::vector<Polygon> Choices(const AffineSet& s) {
  std::vector<Polygon> out;
  const exact::Box h = exact::ToBox(s.H[0], s.H[1]);
  const Point c0{Middle(s.C[0]), Middle(s.C[1])};
  for (int pick = 0; pick < 4; ++pick) {
    std::vector<Point> g = {{Radius(s.C[0]), Q(0)}, {Q(0), Radius(s.C[1])}};
    for (int j = 0; j < s.generators; ++j) {
      const INTERVAL& gx = s.G[j][0];
      const INTERVAL& gy = s.G[j][1];
      g.push_back({Q(pick & 1 ? gx.sup : gx.inf), Q(pick & 2 ? gy.sup : gy.inf)});
    }
    out.push_back(exact::ZonogonInBox(c0, g, h));
  }
  return out;
}

double Uniform(std::mt19937_64& rng, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }

// A thin slanted zonogon around (x, y): one long generator and up to three
// short ones, met with its hull cut back on some sides.
AffineSet RandomSet(std::mt19937_64& rng, double x, double y) {
  AffineSet s;
  s.generators = std::uniform_int_distribution<int>(2, AffineSet::kMaxGenerators)(rng);
  double reach[2] = {0, 0};
  for (int j = 0; j < s.generators; ++j) {
    const double length = std::pow(10.0, j == 0 ? Uniform(rng, -2, -0.3) : Uniform(rng, -6, -2));
    const double angle = Uniform(rng, 0, 6.28);
    const double g[2] = {length * std::cos(angle), length * std::sin(angle)};
    for (int i = 0; i < 2; ++i) {
      s.G[j][i] = random_figures::Coordinate(g[i], rng);
      reach[i] += std::fabs(g[i]);
    }
  }
  const double c[2] = {x, y};
  for (int i = 0; i < 2; ++i) {
    s.C[i] = random_figures::Coordinate(c[i], rng);
    const double lo = c[i] - reach[i] * (1.0 - Uniform(rng, 0, 0.5) * (rng() % 2));
    const double hi = c[i] + reach[i] * (1.0 - Uniform(rng, 0, 0.5) * (rng() % 2));
    s.H[i] = INTERVAL(lo, hi);
  }
  return s;
}

// A point of the zonogon or near it.
void PointNear(const AffineSet& s, std::mt19937_64& rng, double& x, double& y) {
  x = Mid(s.C[0]);
  y = Mid(s.C[1]);
  for (int j = 0; j < s.generators; ++j) {
    const double t = Uniform(rng, -1.3, 1.3);
    x += t * Mid(s.G[j][0]);
    y += t * Mid(s.G[j][1]);
  }
}

// The scale of the set across its long generator.
double Width(const AffineSet& s) {
  double w = 1e-9;
  for (int j = 1; j < s.generators; ++j) w += std::fabs(Mid(s.G[j][0])) + std::fabs(Mid(s.G[j][1]));
  return w;
}

INTERVAL Co(double v, std::mt19937_64& rng) { return random_figures::Coordinate(v, rng); }

struct Tally {
  int settled = 0;   // true answers, each checked exactly
  int affine = 0;    // of these, those the box form on the hull did not give
};

void CheckSegment(const AffineSet& s, std::mt19937_64& rng, Tally& n) {
  double px, py;
  PointNear(s, rng, px, py);
  const double angle = Uniform(rng, 0, 6.28), length = std::pow(10.0, Uniform(rng, -3, 0));
  const double at = Uniform(rng, -0.2, 1.2), shift = Uniform(rng, -3, 3) * Width(s);
  const double dx = std::cos(angle), dy = std::sin(angle);
  const double ex = px - at * length * dx - shift * dy, ey = py - at * length * dy + shift * dx;
  const LineSegment seg{Co(ex, rng), Co(ex + length * dx, rng), Co(ey, rng), Co(ey + length * dy, rng)};
  if (!SureNotIntersected(seg, s)) return;
  ++n.settled;
  if (!seg.SureNotIntersected(s.H[0], s.H[1])) ++n.affine;
  const auto polygons = Choices(s);
  for (const auto& c : exact::BoundChoices({seg.Ax, seg.Ay, seg.Bx, seg.By})) {
    const Point e{c[0], c[1]}, d{c[2] - c[0], c[3] - c[1]};
    for (const Polygon& p : polygons) ASSERT_FALSE(exact::PathMeets(p, e, d, false)) << seg.Ax << seg.Ay;
  }
}

void CheckRay(const AffineSet& s, std::mt19937_64& rng, Tally& n) {
  double px, py;
  PointNear(s, rng, px, py);
  const int down = static_cast<int>(rng() % 2);
  const double x = px + Uniform(rng, -3, 3) * Width(s), y = py + Uniform(rng, -0.3, 0.3);
  const HalfLine2 ray(Co(x, rng), Co(y, rng), down);
  if (!SureNotIntersected(ray, s)) return;
  ++n.settled;
  if (!ray.SureNotIntersected(s.H[0], s.H[1])) ++n.affine;
  const auto polygons = Choices(s);
  for (const auto& c : exact::BoundChoices({ray.Ax, ray.Ay})) {
    const Point e{c[0], c[1]}, d{Q(0), Q(down ? -1 : 1)};
    for (const Polygon& p : polygons) ASSERT_FALSE(exact::PathMeets(p, e, d, true)) << ray.Ax << ray.Ay;
  }
}

// The direction of the long generator.
double LongAngle(const AffineSet& s) { return std::atan2(Mid(s.G[0][1]), Mid(s.G[0][0])); }

void CheckHalfPlane(const AffineSet& s, std::mt19937_64& rng, Tally& n) {
  double px, py;
  PointNear(s, rng, px, py);
  const double angle = LongAngle(s) + Uniform(rng, -0.05, 0.05) + 3.14159 * (rng() % 2), shift = Uniform(rng, -3, 3) * Width(s);
  const double dx = std::cos(angle), dy = std::sin(angle);
  const double ax = px - shift * dy, ay = py + shift * dx;
  const HalfPlane h{Co(ax, rng), Co(ay, rng), Co(ax + dx, rng), Co(ay + dy, rng)};
  if (!SureIn(h, s)) return;
  ++n.settled;
  if (!h.SureIn(s.H[0], s.H[1])) ++n.affine;
  const auto polygons = Choices(s);
  for (const auto& c : exact::BoundChoices({h.Ax, h.Ay, h.Bx, h.By})) {
    for (const Polygon& p : polygons) ASSERT_TRUE(exact::StrictlyRightOf(p, {c[0], c[1]}, {c[2], c[3]})) << h.Ax;
  }
}

// A convex clockwise quadrilateral of size about `size` around (x, y).
Parallelogram QuadNear(double x, double y, double size, std::mt19937_64& rng) {
  const double a = Uniform(rng, 0, 6.28), b = a + Uniform(rng, 0.5, 2.6);
  const double ux = size * std::cos(a), uy = size * std::sin(a);
  const double vx = size * Uniform(rng, 0.2, 1) * std::cos(b), vy = size * Uniform(rng, 0.2, 1) * std::sin(b);
  // v turns counterclockwise from u, so A = -u-v, B = -u+v, C = u+v, D = u-v
  // run clockwise.
  const double cx[4] = {x - ux - vx, x - ux + vx, x + ux + vx, x + ux - vx};
  const double cy[4] = {y - uy - vy, y - uy + vy, y + uy + vy, y + uy - vy};
  return Parallelogram{Co(cx[0], rng), Co(cy[0], rng), Co(cx[1], rng), Co(cy[1], rng),
                       Co(cx[2], rng), Co(cy[2], rng), Co(cx[3], rng), Co(cy[3], rng)};
}

bool Clockwise(const Parallelogram& q) {
  for (const auto& k : exact::CornerChoices(q)) {
    for (int i = 0; i < 4; ++i) {
      if (exact::SideValue(k[i], k[(i + 1) % 4], k[(i + 2) % 4]) <= 0) return false;
    }
  }
  return true;
}

void CheckQuadrilateral(const AffineSet& s, std::mt19937_64& rng, Tally& in, Tally& sides) {
  double px, py;
  PointNear(s, rng, px, py);
  // Beside the long generator, near it or overlapping it.
  const double size = std::pow(10.0, Uniform(rng, -3, -1)), away = Uniform(rng, 0, 2.5) * size;
  const double normal = LongAngle(s) + 1.5708 + 3.14159 * (rng() % 2);
  const Parallelogram q = QuadNear(px + away * std::cos(normal), py + away * std::sin(normal), size, rng);
  if (!Clockwise(q)) return;
  const auto polygons = Choices(s);
  const auto corners = exact::CornerChoices(q);
  if (SureNotIn(q, s)) {
    ++in.settled;
    if (!q.SureNotIn(s.H[0], s.H[1])) ++in.affine;
    for (const auto& k : corners) {
      for (const Polygon& p : polygons) ASSERT_FALSE(exact::MeetsQuadrilateral(p, k)) << q.Ax << q.Ay;
    }
  }
  if (SureNotIntersectedABCD(q, s)) {
    ++sides.settled;
    if (!q.SureNotIntersectedABCD(s.H[0], s.H[1])) ++sides.affine;
    for (const auto& k : exact::CornerChoices(q)) {
      for (const Polygon& p : polygons) {
        ASSERT_FALSE(exact::PathMeets(p, k[0], {k[1].x - k[0].x, k[1].y - k[0].y}, false)) << "AB " << q.Ax;
        ASSERT_FALSE(exact::PathMeets(p, k[2], {k[3].x - k[2].x, k[3].y - k[2].y}, false)) << "CD " << q.Cx;
      }
    }
  }
}

// Every true answer holds exactly; and the sets are thin enough that many
// of them are answers the hull alone does not give.
TEST(AffinePredicates, RandomFiguresNearSlantedZonogonsAgreeWithExactGeometry) {
  std::mt19937_64 rng(20270102);
  Tally segments, rays, half_planes, quads, sides;
  const char* names[] = {"segments", "rays", "half-planes", "quadrilaterals", "sides AB, CD"};
  for (int i = 0; i < 600; ++i) {
    const AffineSet s = RandomSet(rng, Uniform(rng, -3, 3), Uniform(rng, -3, 3));
    CheckSegment(s, rng, segments);
    CheckRay(s, rng, rays);
    CheckHalfPlane(s, rng, half_planes);
    CheckQuadrilateral(s, rng, quads, sides);
    if (HasFatalFailure()) return;
  }
  const Tally* tallies[] = {&segments, &rays, &half_planes, &quads, &sides};
  for (int k = 0; k < 5; ++k) EXPECT_GT(tallies[k]->affine, 20) << names[k] << ", settled " << tallies[k]->settled;
}

// ------------------------------------------------------------ hand cases

INTERVAL P(double v) { return INTERVAL(v); }

// A thin band along the diagonal from (0, 0) to (1, 1), 2^-9 across: its
// hull is the unit square.
AffineSet DiagonalBand() {
  AffineSet s;
  s.C[0] = s.C[1] = P(0.5);
  s.generators = 2;
  s.G[0][0] = s.G[0][1] = P(0.5);
  s.G[1][0] = P(0x1p-10);
  s.G[1][1] = P(-0x1p-10);
  s.H[0] = s.H[1] = INTERVAL(0, 1);
  return s;
}

struct HandCase {
  std::string name;
  bool (*affine)(const AffineSet&);
  bool (*box)(const AffineSet&);
  bool expected;  // the affine answer
};

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

const LineSegment kBelowDiagonal{P(0.6), P(0.9), P(0.3), P(0.5)};
const LineSegment kAcrossDiagonal{P(0.6), P(0.4), P(0.3), P(0.7)};
// From a point of the band's lower edge, (0.75 + 2^-10, 0.75 - 2^-10), away from it.
const LineSegment kFromTheEdge{P(0.75 + 0x1p-10), P(0.9), P(0.75 - 0x1p-10), P(0.3)};
const HalfLine2 kDownBelowDiagonal(P(0.7), P(0.6), 1);
const HalfLine2 kUpThroughDiagonal(P(0.7), P(0.6), 0);
const HalfPlane kAboveLineBelowBand{P(1), P(0.9), P(0), P(-0.1)};
const HalfPlane kThroughBand{P(1), P(1), P(0), P(0)};
// The line of the band's upper left edge, the band on its right: touching.
const HalfPlane kAlongUpperEdge{P(0.5 - 0x1p-10), P(0.5 + 0x1p-10), P(1 - 0x1p-10), P(1 + 0x1p-10)};
const Parallelogram kLowerRight{P(0.6), P(0.4), P(0.9), P(0.4), P(0.9), P(0.1), P(0.6), P(0.1)};
const Parallelogram kAcrossBand{P(0.3), P(0.7), P(0.4), P(0.8), P(0.8), P(0.4), P(0.7), P(0.3)};

const std::vector<HandCase> kHandCases = {
    {"segment below the band",
     [](const AffineSet& s) { return SureNotIntersected(kBelowDiagonal, s); },
     [](const AffineSet& s) { return kBelowDiagonal.SureNotIntersected(s.H[0], s.H[1]); }, true},
    {"segment across the band", [](const AffineSet& s) { return SureNotIntersected(kAcrossDiagonal, s); },
     [](const AffineSet& s) { return kAcrossDiagonal.SureNotIntersected(s.H[0], s.H[1]); }, false},
    {"segment from the band's edge: touching meets",
     [](const AffineSet& s) { return SureNotIntersected(kFromTheEdge, s); },
     [](const AffineSet& s) { return kFromTheEdge.SureNotIntersected(s.H[0], s.H[1]); }, false},
    {"ray down below the band", [](const AffineSet& s) { return SureNotIntersected(kDownBelowDiagonal, s); },
     [](const AffineSet& s) { return kDownBelowDiagonal.SureNotIntersected(s.H[0], s.H[1]); }, true},
    {"ray up through the band", [](const AffineSet& s) { return SureNotIntersected(kUpThroughDiagonal, s); },
     [](const AffineSet& s) { return kUpThroughDiagonal.SureNotIntersected(s.H[0], s.H[1]); }, false},
    {"half-plane above a line under the band", [](const AffineSet& s) { return SureIn(kAboveLineBelowBand, s); },
     [](const AffineSet& s) { return kAboveLineBelowBand.SureIn(s.H[0], s.H[1]); }, true},
    {"half-plane bounded by the diagonal", [](const AffineSet& s) { return SureIn(kThroughBand, s); },
     [](const AffineSet& s) { return kThroughBand.SureIn(s.H[0], s.H[1]); }, false},
    {"half-plane whose line runs along the band's edge", [](const AffineSet& s) { return SureIn(kAlongUpperEdge, s); },
     [](const AffineSet& s) { return kAlongUpperEdge.SureIn(s.H[0], s.H[1]); }, false},
    {"quadrilateral in the lower right corner", [](const AffineSet& s) { return SureNotIn(kLowerRight, s); },
     [](const AffineSet& s) { return kLowerRight.SureNotIn(s.H[0], s.H[1]); }, true},
    {"quadrilateral across the band", [](const AffineSet& s) { return SureNotIn(kAcrossBand, s); },
     [](const AffineSet& s) { return kAcrossBand.SureNotIn(s.H[0], s.H[1]); }, false},
    {"sides AB and CD on either side of the band",
     [](const AffineSet& s) { return SureNotIntersectedABCD(kAcrossBand, s); },
     [](const AffineSet& s) { return kAcrossBand.SureNotIntersectedABCD(s.H[0], s.H[1]); }, true},
};

class AffineHandCases : public testing::TestWithParam<HandCase> {};

// The affine answer is the expected one; the hull never settles these.
TEST_P(AffineHandCases, SettleWhatTheHullCannot) {
  const HandCase& c = GetParam();
  const AffineSet band = DiagonalBand();
  EXPECT_EQ(c.affine(band), c.expected);
  EXPECT_FALSE(c.box(band));
}

// Moved off the hull, every case is settled by the box form already, and the
// affine form agrees; with a non-finite bound nothing is settled.
TEST_P(AffineHandCases, AgreeWithTheBoxFormAndRefuseNonFiniteSets) {
  const HandCase& c = GetParam();
  AffineSet far = DiagonalBand();
  far.C[0] = far.C[0] + P(10.0);
  far.H[0] = far.H[0] + P(10.0);
  EXPECT_EQ(c.affine(far), c.box(far));
  AffineSet broken = DiagonalBand();
  broken.G[1][0] = INTERVAL(-INFINITY, INFINITY);
  EXPECT_FALSE(c.affine(broken));
  broken = DiagonalBand();
  broken.C[1] = INTERVAL::FromBounds(NAN, NAN);
  EXPECT_FALSE(c.affine(broken));
  broken = DiagonalBand();
  broken.H[0] = INTERVAL::FromBounds(NAN, NAN);
  EXPECT_FALSE(c.affine(broken));
}

INSTANTIATE_TEST_SUITE_P(Table, AffineHandCases, testing::ValuesIn(kHandCases),
                         [](const testing::TestParamInfo<HandCase>& i) { return "Case" + std::to_string(i.index); });

// ------------------------------------------------------------ rounding

// The projection encloses the exact range of every point of the zonogon in
// every direction: the centre's and each generator's terms rounded outward.
TEST(AffineProjection, EnclosesTheExactRangeOfTheZonogon) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 3000; ++i) {
    AffineSet s;
    s.generators = 3;
    for (int j = 0; j < 3; ++j) {
      s.G[j][0] = P(Uniform(rng, -1, 1));
      s.G[j][1] = P(Uniform(rng, -1, 1));
    }
    s.C[0] = P(Uniform(rng, -5, 5));
    s.C[1] = P(Uniform(rng, -5, 5));
    s.H[0] = s.H[1] = INTERVAL(-100, 100);
    const double nx = Uniform(rng, -3, 3), ny = Uniform(rng, -3, 3);
    const INTERVAL range = Projection(s, P(nx), P(ny));
    Q centre = Q(nx) * Q(Mid(s.C[0])) + Q(ny) * Q(Mid(s.C[1])), spread = 0;
    for (int j = 0; j < 3; ++j) spread += exact::Abs(Q(nx) * Q(s.G[j][0].inf) + Q(ny) * Q(s.G[j][1].inf));
    ASSERT_LE(Q(range.inf), centre - spread) << i;
    ASSERT_GE(Q(range.sup), centre + spread) << i;
  }
}

// The clipped range of a segment holds every t at which it lies in the box,
// and is empty only when there is none.
TEST(ClipToBox, HoldsEveryParameterOfThePathInTheBox) {
  std::mt19937_64 rng(11);
  for (int i = 0; i < 5000; ++i) {
    // Every other path starts at 0 in a box with power-of-two bounds: then
    // H - E and its product with 1 / D are exact, and only the reciprocal's
    // own rounding keeps the range outward.
    const bool exact_offsets = i % 2 == 1;
    const Path path{P(exact_offsets ? 0.0 : Uniform(rng, -2, 2)), P(exact_offsets ? 0.0 : Uniform(rng, -2, 2)),
                    P(Uniform(rng, -3, 3)), P(Uniform(rng, -3, 3)), 1.0};
    INTERVAL H[2];
    for (INTERVAL& h : H) {
      const double lo = Uniform(rng, -1, 1);
      h = exact_offsets ? INTERVAL(std::ldexp(1.0, -1 - static_cast<int>(rng() % 4)), std::ldexp(1.0, static_cast<int>(rng() % 2)))
                        : INTERVAL(lo, lo + Uniform(rng, 0, 1));
      if (exact_offsets && rng() % 2) h = -h;
    }
    Q lo = 0, hi = 1;
    const Q e[2] = {Q(path.Ex.inf), Q(path.Ey.inf)}, d[2] = {Q(path.Dx.inf), Q(path.Dy.inf)};
    for (int k = 0; k < 2; ++k) {
      Q a = (Q(H[k].inf) - e[k]) / d[k], b = (Q(H[k].sup) - e[k]) / d[k];
      if (a > b) std::swap(a, b);
      if (a > lo) lo = a;
      if (b < hi) hi = b;
    }
    bool empty = false;
    const INTERVAL t = ClipToBox(path, H, empty);
    if (lo > hi) continue;  // nothing to hold
    ASSERT_FALSE(empty) << i;
    ASSERT_LE(Q(t.inf), lo) << i;
    ASSERT_GE(Q(t.sup), hi) << i;
  }
}

}  // namespace
