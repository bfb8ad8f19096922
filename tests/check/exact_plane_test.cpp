// The exact box tests against each kind of figure, on the cases that decide
// touching, crossing and separation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "check/exact_plane.h"

namespace check {
namespace {

Point P(double x, double y) { return Point{Rational(x), Rational(y)}; }

struct BoxCase {
  double x_lo, x_hi, y_lo, y_hi;
  bool expected;
};

ExactBox BoxOf(const BoxCase& c) { return ExactBoxOf(c.x_lo, c.x_hi, c.y_lo, c.y_hi); }

std::string Describe(const BoxCase& c) {
  return "[" + std::to_string(c.x_lo) + ", " + std::to_string(c.x_hi) + "] x [" + std::to_string(c.y_lo) +
         ", " + std::to_string(c.y_hi) + "]";
}

TEST(ExactPlane, BoxAgainstSegment) {
  struct Case {
    Point e, f;
    BoxCase box;
  };
  const std::vector<Case> cases = {
      {P(0, 0), P(2, 2), {0.9, 1.1, 0.9, 1.1, true}},
      {P(0, 0), P(2, 2), {1.5, 2, 0, 0.4, false}},  // inside the bounds, right of the line
      {P(0, 0), P(2, 2), {0, 0.5, 1, 2, false}},    // left of the line
      {P(0, 0), P(2, 2), {1.2, 1.3, 0.5, 1.5, true}},
      {P(0, 0), P(2, 2), {-5, 5, -5, 5, true}},      // the box holds the whole segment
      {P(0, 0), P(1, 0), {1, 2, 0, 1, true}},        // touches end point B only
      {P(0, 0), P(1, 0), {1.5, 2, -1, 1, false}},    // the line crosses beyond B
      {P(1, 1), P(1, 1), {1, 2, 0, 1, true}},        // a point segment on the box's corner
      {P(1, 1), P(1, 1), {1.0000001, 2, 0, 1, false}},
      {P(2, 2), P(0, 0), {1.5, 2, 0, 0.4, false}},   // the direction does not matter
      {P(2, 2), P(0, 0), {0.9, 1.1, 0.9, 1.1, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoxMeetsSegment(BoxOf(c.box), c.e, c.f), c.box.expected) << Describe(c.box);
  }
}

TEST(ExactPlane, BoxAgainstConvexPolygon) {
  const std::vector<Point> square = {P(0, 1), P(1, 1), P(1, 0), P(0, 0)};  // clockwise
  const std::vector<Point> diamond = {P(0, 1), P(1, 0), P(0, -1), P(-1, 0)};
  const std::vector<Point> square_ccw = {P(0, 0), P(1, 0), P(1, 1), P(0, 1)};
  struct Case {
    const std::vector<Point>* polygon;
    BoxCase box;
  };
  const std::vector<Case> cases = {
      {&square, {0.2, 0.3, 0.2, 0.3, true}},
      {&square, {1, 2, 0.5, 0.6, true}},    // touching side BC
      {&square, {-1, 2, -1, 2, true}},      // containing the square
      {&square, {2, 3, 0, 1, false}},
      {&square, {1.0000001, 2, 0.5, 0.6, false}},
      {&diamond, {0.6, 1, 0.6, 1, false}},  // inside the bounds, beyond side AB
      {&diamond, {0.4, 1, 0.4, 1, true}},
      {&diamond, {0.5, 1, 0.5, 1, true}},   // touches side AB at (0.5, 0.5)
      {&square_ccw, {0.2, 0.3, 0.2, 0.3, true}},  // the sense of the corners does not matter
      {&square_ccw, {2, 3, 0, 1, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoxMeetsConvexPolygon(BoxOf(c.box), *c.polygon), c.box.expected) << Describe(c.box);
  }
}

TEST(ExactPlane, BoxInOpenHalfPlane) {
  const DirectedLine up{P(0, 0), P(0, 1)};    // right side: x > 0
  const DirectedLine down{P(0, 1), P(0, 0)};  // right side: x < 0
  const DirectedLine slanted{P(0, 0), P(2, 1)};  // right side: below y = x / 2
  struct Case {
    const DirectedLine* line;
    BoxCase box;
  };
  const std::vector<Case> cases = {
      {&up, {1, 2, -5, 5, true}},   {&up, {0, 1, 0, 1, false}},  // touching the line is not inside
      {&up, {-1, 0, 0, 1, false}},  {&up, {-2, -1, 0, 1, false}},
      {&down, {1, 2, -5, 5, false}}, {&down, {-1, 0, 0, 1, false}},
      {&down, {-2, -1, 0, 1, true}},
      {&slanted, {2, 4, -1, 0.9, true}},
      {&slanted, {2, 4, -1, 1, false}},  // the corner (2, 1) is on the line
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoxInOpenHalfPlane(BoxOf(c.box), *c.line), c.box.expected) << Describe(c.box);
  }
}

TEST(ExactPlane, BoxAgainstVerticalRay) {
  struct Case {
    bool downward;
    BoxCase box;
  };
  // Rays from (1, 0).
  const std::vector<Case> cases = {
      {false, {0, 2, -2, -1, false}}, {false, {0, 2, -1, 0, true}},  // touching the start point
      {false, {1.5, 2, 0, 5, false}}, {false, {0, 2, 1, 2, true}},
      {false, {1, 2, 1, 2, true}},    // the ray runs along the box's left side
      {false, {0, 1, 1, 2, true}},    {false, {0, 0.999, 1, 2, false}},
      {true, {0, 2, 1, 2, false}},    {true, {0, 2, -5, -1, true}},
      {true, {0, 2, -1, 0, true}},    {true, {0, 2, 0, 3, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoxMeetsVerticalRay(BoxOf(c.box), P(1, 0), c.downward), c.box.expected)
        << (c.downward ? "down " : "up ") << Describe(c.box);
  }
}

TEST(ExactPlane, SidesOfTheUnitSquare) {
  // A = (0, 1), B = (1, 1), C = (1, 0), D = (0, 0); expected: AD, BC, AB or CD.
  const Point a = P(0, 1), b = P(1, 1), c = P(1, 0), d = P(0, 0);
  struct Case {
    BoxCase box;
    bool ad, bc, abcd;
  };
  const std::vector<Case> cases = {
      {{0.4, 0.6, 0.4, 0.6, false}, false, false, false},
      {{-0.1, 0.1, 0.4, 0.6, false}, true, false, false},
      {{0.9, 1.1, 0.4, 0.6, false}, false, true, false},
      {{0.4, 0.6, 0.9, 1.1, false}, false, false, true},
      {{0.4, 0.6, -0.1, 0.1, false}, false, false, true},
      {{1, 2, 1, 2, false}, false, true, true},  // touches the corner B only
      {{-0.5, -0.1, 0.4, 0.6, false}, false, false, false},
  };
  for (const Case& k : cases) {
    const ExactBox box = BoxOf(k.box);
    EXPECT_EQ(BoxMeetsSegment(box, a, d), k.ad) << Describe(k.box);
    EXPECT_EQ(BoxMeetsSegment(box, c, b), k.bc) << Describe(k.box);
    EXPECT_EQ(BoxMeetsSegment(box, a, b) || BoxMeetsSegment(box, c, d), k.abcd) << Describe(k.box);
  }
}

TEST(ExactPlane, BoxInUnionOfRegions) {
  // First region: x > 0 and y > 0; alternative: x > 5.
  const std::vector<DirectedLine> first = {{P(0, 0), P(0, 1)}, {P(0, 0), P(-1, 0)}};
  const DirectedLine alternative{P(5, 0), P(5, 1)};
  const std::vector<BoxCase> cases = {
      {1, 2, 1, 2, true},     // in the first region
      {6, 7, -3, -2, true},   // in the alternative
      {1, 7, 1, 2, true},     // in neither alone, in the union
      {1, 7, -1, 2, false},   // (1, -1) is in neither
      {0, 1, 1, 2, false},    // touches x = 0
      {1, 5, 1, 2, true},     // the line x = 5 lies in the first region here
      {4, 7, -1, 2, false},   // (5, -1) is in neither: the alternative is open
      {5.5, 7, -1, 2, true},
  };
  for (const BoxCase& c : cases) EXPECT_EQ(BoxInUnion(BoxOf(c), first, alternative), c.expected) << Describe(c);
}

TEST(ExactPlane, ClippingKeepsTheClosedLeftSide) {
  // The unit square cut by the line x = 0.5 directed upward: the left part
  // is [0, 0.5] x [0, 1]. The crossing points are exact.
  const std::vector<Point> square = {P(0, 0), P(1, 0), P(1, 1), P(0, 1)};
  const std::vector<Point> left = ClipToClosedLeft(square, DirectedLine{P(0.5, 0), P(0.5, 1)});
  Rational area = 0;
  Rational x_max = -1;
  for (size_t i = 0; i < left.size(); ++i) {
    const Point& p = left[i];
    const Point& q = left[(i + 1) % left.size()];
    area += p.x * q.y - q.x * p.y;
    if (p.x > x_max) x_max = p.x;
  }
  EXPECT_EQ(abs(area), Rational(1));  // twice the area 1/2
  EXPECT_EQ(x_max, Rational(1, 2));
  EXPECT_TRUE(ClipToClosedLeft(square, DirectedLine{P(-1, 0), P(-1, 1)}).empty());  // all right of x = -1
}

}  // namespace
}  // namespace check
