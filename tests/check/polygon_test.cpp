// Convex polygons: hull, meeting (against an independent edge-crossing
// oracle, degenerate shapes included) and the image region built from a box
// and a zonotope.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "check/exact_plane.h"
#include "check/image_region.h"
#include "check/two_pi.h"

namespace check {
namespace {

Point P(double x, double y) { return Point{Rational(x), Rational(y)}; }

int Scale() {
  const char* s = std::getenv("PENDULUM_TEST_SCALE");
  const int v = s ? std::atoi(s) : 1;
  return v > 0 ? v : 1;
}

Rational Cross(const Point& o, const Point& a, const Point& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool OnSegment(const Point& p, const Point& e, const Point& f) {
  return Cross(e, f, p) == 0 && std::min(e.x, f.x) <= p.x && p.x <= std::max(e.x, f.x) &&
         std::min(e.y, f.y) <= p.y && p.y <= std::max(e.y, f.y);
}

bool SegmentsMeet(const Point& a, const Point& b, const Point& c, const Point& d) {
  const int d1 = sgn(Cross(c, d, a)), d2 = sgn(Cross(c, d, b));
  const int d3 = sgn(Cross(a, b, c)), d4 = sgn(Cross(a, b, d));
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return OnSegment(a, c, d) || OnSegment(b, c, d) || OnSegment(c, a, b) || OnSegment(d, a, b);
}

// A point in a closed convex polygon of at least three corners (counterclockwise).
bool InsideHull(const Point& p, const std::vector<Point>& hull) {
  if (hull.size() < 3) return false;
  for (size_t i = 0; i < hull.size(); ++i) {
    if (sgn(Cross(hull[i], hull[(i + 1) % hull.size()], p)) < 0) return false;
  }
  return true;
}

// Independent decision: two convex sets meet when an edge of one crosses an
// edge of the other or a corner of one lies in the other.
bool OracleMeet(const std::vector<Point>& a, const std::vector<Point>& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < b.size(); ++j) {
      if (SegmentsMeet(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
    }
  }
  return InsideHull(a[0], b) || InsideHull(b[0], a);
}

TEST(ConvexHull, CornersCounterclockwiseWithoutCollinearOrInnerPoints) {
  const std::vector<Point> square = ConvexHull(
      {P(1, 1), P(0, 0), P(2, 0), P(1, 0), P(2, 2), P(0, 2), P(0, 2), P(0, 1), P(1.5, 0.5)});
  ASSERT_EQ(square.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_GT(sgn(Cross(square[i], square[(i + 1) % 4], square[(i + 2) % 4])), 0);
  EXPECT_EQ(ConvexHull({P(0, 0), P(1, 1), P(3, 3), P(2, 2)}).size(), 2u);  // collinear: the two ends
  EXPECT_EQ(ConvexHull({P(4, 5), P(4, 5)}).size(), 1u);
}

TEST(ConvexPolygons, MeetingAgreesWithEdgeCrossings) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(-6, 6), count(1, 5);
  int met = 0, missed = 0;
  for (int trial = 0; trial < 4000 * Scale(); ++trial) {
    std::vector<Point> shapes[2];
    for (auto& s : shapes) {
      std::vector<Point> points;
      for (int n = count(rng); n > 0; --n) points.push_back(P(coord(rng), coord(rng)));
      s = ConvexHull(points);  // a point, a segment or a polygon
    }
    const bool expected = OracleMeet(shapes[0], shapes[1]);
    ASSERT_EQ(ConvexPolygonsMeet(shapes[0], shapes[1]), expected) << "trial " << trial;
    ASSERT_EQ(ConvexPolygonsMeet(shapes[1], shapes[0]), expected) << "trial " << trial;
    (expected ? met : missed) += 1;
  }
  EXPECT_GT(met, 100);
  EXPECT_GT(missed, 100);
}

TEST(ConvexPolygons, TouchingCountsAsMeeting) {
  const std::vector<Point> square = {P(0, 0), P(1, 0), P(1, 1), P(0, 1)};
  EXPECT_TRUE(ConvexPolygonsMeet(square, {P(1, 1), P(2, 3)}));             // at a corner
  EXPECT_TRUE(ConvexPolygonsMeet(square, {P(1, 0.5), P(2, 0), P(2, 1)}));  // at a corner on a side
  EXPECT_FALSE(ConvexPolygonsMeet(square, {P(1.5, 0), P(0.5 + 1.5, 1)}));
  EXPECT_FALSE(ConvexPolygonsMeet(square, {P(0, 2.5), P(2.5, 0), P(3, 3)}));  // beyond the diagonal only
  EXPECT_FALSE(ConvexPolygonsMeet({P(0, 0), P(1, 1)}, {P(2, 2), P(3, 3)}));   // collinear segments apart
  EXPECT_TRUE(ConvexPolygonsMeet({P(0, 0), P(2, 2)}, {P(2, 2), P(3, 3)}));
}

TEST(ConvexPolygons, HalfPlaneAndUnion) {
  const std::vector<Point> diamond = {P(1, 0), P(2, 1), P(1, 2), P(0, 1)};
  EXPECT_TRUE(PolygonInOpenHalfPlane(diamond, {P(-0.5, 0), P(-0.5, 1)}));   // x > -0.5
  EXPECT_FALSE(PolygonInOpenHalfPlane(diamond, {P(0, 0), P(0, 1)}));        // touches x = 0
  EXPECT_FALSE(PolygonInOpenHalfPlane(diamond, {P(0, 3), P(3, 0)}));        // (1, 2) and (2, 1) on the line
  EXPECT_TRUE(PolygonInOpenHalfPlane(diamond, {P(0, 3.5), P(3.5, 0)}));     // below x + y = 3.5
  // x > 0.5 or y > 0.25 holds on the whole diamond; x > 0.5 or y > 0.5 fails
  // at (0.5, 0.5) on its side, and x > 0.5 or y > 1 at the corner (0, 1).
  const std::vector<DirectedLine> x_right = {{P(0.5, 0), P(0.5, 1)}};
  EXPECT_TRUE(PolygonInUnion(diamond, x_right, {P(0, 0.25), P(-1, 0.25)}));
  EXPECT_FALSE(PolygonInUnion(diamond, x_right, {P(0, 0.5), P(-1, 0.5)}));
  EXPECT_FALSE(PolygonInUnion(diamond, x_right, {P(0, 1), P(-1, 1)}));
}

// A thin diagonal zonotope: its box meets the square [1, 2] x [-2, -1] and
// the line tests fail on the box, but the polygon lies clear of both.
MapImage DiagonalImage() {
  MapImage m;
  m.ok = true;
  m.angle = Bounds{-1.25, 1.25};
  m.velocity = Bounds{-1.25, 1.25};
  m.has_zonotope = true;
  m.zonotope_angle = Bounds{-0.125, 0.125};
  m.zonotope_velocity = Bounds{-0.125, 0.125};
  m.generators = {{1.0, 1.0}, {0.5, 0.5}};  // reaches (+-1.625, +-1.625) before the box cuts it
  return m;
}

TEST(ImageRegion, BoxMeetsZonotope) {
  ImageRegion region;
  std::string why;
  ASSERT_TRUE(RegionOfImage(DiagonalImage(), &region, &why)) << why;
  ASSERT_GE(region.Polygon().size(), 4u);
  for (const Point& p : region.Polygon()) {
    EXPECT_TRUE(region.box.x_lo <= p.x && p.x <= region.box.x_hi && region.box.y_lo <= p.y && p.y <= region.box.y_hi);
    EXPECT_LE(abs(p.x - p.y), Rational(1, 4));  // within the zonotope's band around the diagonal
  }
  // Points of the zonotope inside the box are in the polygon: (1.25, 1.0) = (0.125, -0.125) + 1.125 (1, 1).
  EXPECT_TRUE(InsideHull(P(1.25, 1.0), region.Polygon()));
  EXPECT_TRUE(InsideHull(P(-1.25, -1.25), region.Polygon()));

  const std::vector<Point> square = {P(1, -2), P(2, -2), P(2, -1), P(1, -1)};
  const ImageRegion box_only = RegionOfBox(region.box);
  EXPECT_TRUE(RegionMeetsConvexPolygon(box_only, {P(1, -2), P(1.2, -1.2), P(0.5, -1.8)}));
  EXPECT_FALSE(RegionMeetsConvexPolygon(region, {P(1, -2), P(1.2, -1.2), P(0.5, -1.8)}));
  EXPECT_FALSE(RegionMeetsConvexPolygon(region, square));
  EXPECT_TRUE(RegionMeetsSegment(box_only, P(1, -1), P(-1, 1)) && RegionMeetsSegment(region, P(1, -1), P(-1, 1)));
  EXPECT_TRUE(RegionMeetsSegment(box_only, P(0.75, -1), P(1.25, -0.25)));
  EXPECT_FALSE(RegionMeetsSegment(region, P(0.75, -1), P(1.25, -0.25)));
  EXPECT_TRUE(RegionMeetsVerticalRay(box_only, P(1, -0.5), true));
  EXPECT_FALSE(RegionMeetsVerticalRay(region, P(1, -0.5), true));  // the polygon is above (1, 0.75) there
  EXPECT_TRUE(RegionMeetsVerticalRay(region, P(1, 0.9), true));
  EXPECT_TRUE(RegionMeetsVerticalRay(region, P(1, -0.5), false));
  const DirectedLine near_diagonal{P(2, 1), P(1, 0)};  // right of it: x - y < 1
  EXPECT_FALSE(RegionInOpenHalfPlane(box_only, near_diagonal));
  EXPECT_TRUE(RegionInOpenHalfPlane(region, near_diagonal));
  EXPECT_FALSE(RegionInOpenHalfPlane(region, {P(1.25, 1), P(0.25, 0)}));  // (1.25, 1) on x - y = 0.25
  EXPECT_TRUE(RegionInUnion(region, {near_diagonal}, {P(0, 1), P(-1, 1)}));
  EXPECT_FALSE(RegionInUnion(box_only, {near_diagonal}, {P(0, 1), P(-1, 1)}));
}

// The polygon box ∩ zonotope against the hull of every corner of the
// zonotope (each generator at -1 or +1, each corner of the centre box),
// clipped to the box: the same corners, for generators in every direction,
// collinear, zero, or parallel to an axis.
TEST(ImageRegion, ZonotopeCornersAreTheHullOfEverySignChoice) {
  std::mt19937_64 random(25);
  std::uniform_int_distribution<int> small(-8, 8);
  const auto q = [&] { return small(random) / 8.0; };
  const std::vector<std::vector<std::array<double, 2>>> fixed = {
      {},
      {{0.0, 0.0}},
      {{0.5, 0.0}, {0.0, 0.25}},
      {{1.0, 1.0}, {0.5, 0.5}, {-0.25, -0.25}},
      {{1.0, -1.0}, {-1.0, -1.0}, {0.75, 0.0}, {0.0, -0.5}},
      {{0x1.0000000000001p-1, 0x1p-1}, {0x1p-1, 0x1.0000000000001p-1}},
  };
  std::vector<std::vector<std::array<double, 2>>> cases = fixed;
  for (int n = 0; n < 60 * Scale(); ++n) {
    std::vector<std::array<double, 2>> g(static_cast<size_t>(n % 6));
    for (auto& v : g) v = {q(), q()};
    cases.push_back(g);
  }
  for (const auto& generators : cases) {
    MapImage m;
    m.ok = true;
    m.angle = Bounds{-1.5, 1.25};
    m.velocity = Bounds{-1.0, 1.5};
    m.has_zonotope = true;
    m.zonotope_angle = Bounds{-0.125, 0.25};
    m.zonotope_velocity = Bounds{0.0, 0.0625};
    m.generators = generators;
    ImageRegion region;
    std::string why;
    ASSERT_TRUE(RegionOfImage(m, &region, &why)) << why;
    std::vector<Point> corners;
    for (double x : {m.zonotope_angle.lo, m.zonotope_angle.hi}) {
      for (double y : {m.zonotope_velocity.lo, m.zonotope_velocity.hi}) corners.push_back(P(x, y));
    }
    for (const auto& g : generators) {
      std::vector<Point> both;
      for (const Point& c : corners) {
        both.push_back(Point{c.x - g[0], c.y - g[1]});
        both.push_back(Point{c.x + g[0], c.y + g[1]});
      }
      corners = both;
    }
    std::vector<Point> expected = ConvexHull(corners);
    const Rational one(1), zero(0);
    const ExactBox& b = region.box;
    for (const DirectedLine& line : {DirectedLine{{b.x_lo, one}, {b.x_lo, zero}}, DirectedLine{{b.x_hi, zero}, {b.x_hi, one}},
                                     DirectedLine{{zero, b.y_lo}, {one, b.y_lo}}, DirectedLine{{one, b.y_hi}, {zero, b.y_hi}}}) {
      expected = ClipToClosedLeft(expected, line);
    }
    expected = ConvexHull(expected);
    ASSERT_EQ(region.Polygon().size(), expected.size()) << generators.size() << " generators";
    for (size_t k = 0; k < expected.size(); ++k) {
      EXPECT_TRUE(region.Polygon()[k].x == expected[k].x && region.Polygon()[k].y == expected[k].y) << k;
    }
  }
}

// A region moved by whole turns: its polygon is the hull of both ends of
// the shift, exactly as ConvexHull gives it, for polygons with and without
// horizontal edges, thin ones, segments and points.
TEST(ImageRegion, MovedPolygonIsTheHullOfBothEndsOfTheShift) {
  std::mt19937_64 random(26);
  std::uniform_int_distribution<int> small(-6, 6);
  std::vector<std::vector<Point>> polygons = {
      {P(0, 0)},
      {P(0, 0), P(1, 1)},
      {P(0, 0), P(1, 0)},
      {P(0, 0), P(0, 1)},
      {P(0, 0), P(1, 0), P(1, 1), P(0, 1)},
      {P(0, 0), P(2, 1), P(1, 3)},
      {P(0, 1), P(1, 0), P(2, 1), P(1, 2)},
      {P(0, 0), P(1, 0), P(0.5, 3)},
      {P(0, 3), P(1, 3), P(0.5, 0)},
  };
  for (int n = 0; n < 80 * Scale(); ++n) {
    std::vector<Point> points;
    for (int k = 0; k < 3 + n % 6; ++k) points.push_back(P(small(random) / 4.0, small(random) / 4.0));
    polygons.push_back(points);
  }
  for (std::vector<Point> polygon : polygons) {
    polygon = ConvexHull(polygon);
    ImageRegion region{ExactBoxOf(-2, 2, -2, 2), polygon};
    for (int turns : {-2, -1, 1, 3}) {
      const ImageRegion moved = MovedByTurns(region, turns);
      const TwoPiBounds& t = TwoPi();
      const Rational s_lo = Rational(turns) * (turns > 0 ? t.lo : t.hi), s_hi = Rational(turns) * (turns > 0 ? t.hi : t.lo);
      std::vector<Point> both;
      for (const Point& p : polygon) {
        both.push_back(Point{p.x + s_lo, p.y});
        both.push_back(Point{p.x + s_hi, p.y});
      }
      const std::vector<Point> expected = ConvexHull(both);
      ASSERT_EQ(moved.Polygon().size(), expected.size()) << polygon.size() << " corners, " << turns << " turns";
      for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_TRUE(moved.Polygon()[k].x == expected[k].x && moved.Polygon()[k].y == expected[k].y) << k;
      }
    }
  }
}

TEST(ImageRegion, MalformedOrDisjointZonotopeIsAnError) {
  std::string why;
  ImageRegion region;
  MapImage far = DiagonalImage();
  far.zonotope_angle = Bounds{10.0, 10.5};
  EXPECT_FALSE(RegionOfImage(far, &region, &why));
  EXPECT_NE(why.find("do not meet"), std::string::npos);
  MapImage nan = DiagonalImage();
  nan.generators[1][0] = NAN;
  EXPECT_FALSE(RegionOfImage(nan, &region, &why));
  MapImage none = DiagonalImage();
  none.has_zonotope = false;
  ASSERT_TRUE(RegionOfImage(none, &region, &why));
  EXPECT_TRUE(region.Polygon().empty());
}

// A moved polygon holds each of its corners moved by both ends of the
// enclosure of k * 2*pi, and no point left of the lower end.
TEST(ImageRegion, MovedPolygonHoldsBothEndsOfTheTurns) {
  ImageRegion region;
  std::string why;
  ASSERT_TRUE(RegionOfImage(DiagonalImage(), &region, &why));
  for (int k : {-1, 1, 2}) {
    SCOPED_TRACE(k);
    const ImageRegion moved = MovedByTurns(region, k);
    const Rational s_lo = Rational(k) * (k > 0 ? TwoPi().lo : TwoPi().hi);
    const Rational s_hi = Rational(k) * (k > 0 ? TwoPi().hi : TwoPi().lo);
    for (const Point& p : region.Polygon()) {
      EXPECT_TRUE(InsideHull(Point{p.x + s_lo, p.y}, moved.Polygon()));
      EXPECT_TRUE(InsideHull(Point{p.x + s_hi, p.y}, moved.Polygon()));
      EXPECT_FALSE(InsideHull(Point{p.x + s_lo - Rational(1, 1000000), region.box.y_lo - 1}, moved.Polygon()));
    }
    EXPECT_EQ(moved.box.x_lo, region.box.x_lo + s_lo);
    EXPECT_EQ(moved.box.x_hi, region.box.x_hi + s_hi);
  }
}

// The region's tests decide on the box and the zonotope's centre and
// generators before any polygon is formed; their answers must be those of the
// polygon box ∩ zonotope itself (swept by the turns), for random zonotopes,
// figures that cross, touch or miss them, and regions moved by turns.
TEST(ImageRegion, ZonotopeShortcutsGiveThePolygonsAnswers) {
  std::mt19937 rng(20270102);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const auto pt = [&] { return P(std::ldexp(std::round(u(rng) * 64), -5), std::ldexp(std::round(u(rng) * 64), -5)); };
  int missed_beyond_the_box = 0, cases = 0;
  for (int trial = 0; trial < 300 * Scale(); ++trial) {
    MapImage image;
    image.ok = true;
    image.angle = Bounds{-1.0 + 0.25 * u(rng), 1.0 + 0.25 * u(rng)};
    image.velocity = Bounds{-0.75 + 0.25 * u(rng), 0.75 + 0.25 * u(rng)};
    image.has_zonotope = true;
    const double cx = 0.5 * u(rng), cy = 0.5 * u(rng);
    image.zonotope_angle = Bounds{cx, cx + 0.01};
    image.zonotope_velocity = Bounds{cy, cy + 0.01};
    for (int j = 0; j < 1 + trial % 4; ++j) image.generators.push_back({0.8 * u(rng), 0.3 * u(rng)});
    ImageRegion base;
    std::string why;
    if (!RegionOfImage(image, &base, &why)) continue;
    for (int turns : {0, 1, -1}) {
      const ImageRegion r = MovedByTurns(base, turns);
      const Rational shift = turns * 6.25;
      const auto moved = [&](Point p) {
        p.x += shift;
        return p;
      };
      const std::vector<Point>& polygon = r.Polygon();
      ASSERT_FALSE(polygon.empty());
      // Segments that touch the region only at its leftmost or rightmost corner
      // (for a moved region, a corner moved by an end of the enclosure of the turns).
      for (const bool right : {false, true}) {
        const Point p = *std::max_element(polygon.begin(), polygon.end(), [right](const Point& a, const Point& b) {
          return right ? a.x < b.x : a.x > b.x;
        });
        EXPECT_TRUE(RegionMeetsSegment(r, Point{p.x, p.y - 1}, Point{p.x, p.y + 1})) << turns << " turns";
      }
      for (int f = 0; f < 8; ++f) {
        ++cases;
        const Point e = moved(pt()), g = moved(pt()), h = moved(pt());
        const bool box_segment = BoxMeetsSegment(r.box, e, g);
        const bool region_segment = RegionMeetsSegment(r, e, g);
        EXPECT_EQ(region_segment, box_segment && ConvexPolygonsMeet(polygon, {e, g}));
        missed_beyond_the_box += box_segment && !region_segment;
        const std::vector<Point> triangle = ConvexHull({e, g, h});
        EXPECT_EQ(RegionMeetsConvexPolygon(r, triangle),
                  BoxMeetsConvexPolygon(r.box, triangle) && ConvexPolygonsMeet(polygon, triangle));
        for (bool downward : {true, false}) {
          const Point end{e.x, downward ? Rational(-10) : Rational(10)};
          EXPECT_EQ(RegionMeetsVerticalRay(r, e, downward),
                    BoxMeetsVerticalRay(r.box, e, downward) && ConvexPolygonsMeet(polygon, {e, end}));
        }
        const DirectedLine line{e, g};
        if (e.x == g.x && e.y == g.y) continue;
        EXPECT_EQ(RegionInOpenHalfPlane(r, line),
                  BoxInOpenHalfPlane(r.box, line) || PolygonInOpenHalfPlane(polygon, line));
      }
    }
  }
  EXPECT_GT(cases, 1000);
  EXPECT_GT(missed_beyond_the_box, 100);  // the shortcuts were asked, not only the box
}

}  // namespace
}  // namespace check
