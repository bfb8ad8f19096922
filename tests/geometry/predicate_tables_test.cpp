// Tables of cases for the five figure classes. Every row checks the tested
// member in all three argument forms and the members derived from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/half_line.h"
#include "geometry/half_line2.h"
#include "geometry/half_plane.h"
#include "geometry/line_segment.h"
#include "geometry/parallelogram.h"
#include "tests/geometry/forms.h"

namespace {

INTERVAL P(double v) { return INTERVAL(v); }
INTERVAL I(double a, double b) { return INTERVAL(a, b); }

// ---------------------------------------------------------------- LineSegment

struct SegmentCase {
  std::string name;
  LineSegment seg;
  INTERVAL X, Y;
  // Expected MayIntersected and SureIntersected. The test derives SureNotIntersected as !may and
  // MayNotIntersected as !sure, so a row with may false and sure true would contradict itself.
  bool may;
  bool sure;
};

// Test names and failure messages show the case by its name.
void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }

// Segments are written A then B: {Ax, Bx, Ay, By}.
const LineSegment kDiagonal{P(0), P(2), P(0), P(2)};
// Both x values come before both y values, so this runs from (0,0) to (1,0). HalfPlane and
// Parallelogram list their fields point by point instead; all are plain intervals, so mixing the
// two orders still compiles.
const LineSegment kFlat{P(0), P(1), P(0), P(0)};
// Both ends are (1,1), which covers a segment of zero length and no direction.
const LineSegment kDot{P(1), P(1), P(1), P(1)};

// Touching counts as meeting. Sure is expected only where an end surely lies in the box: x and y
// 0.5..1.5 is crossed by the diagonal but holds neither end, so sure is false there. In the last
// row A's x is 0.9..1.1 and the box starts at 1, so A may be inside or outside, giving may true
// and sure false. The rows inside the bounding square need the line itself: for x 1.5..2 the
// diagonal has y of at least 1.5, above the box's top of 0.4.
const std::vector<SegmentCase> kSegmentCases = {
    {"box on the diagonal", kDiagonal, I(0.9, 1.1), I(0.9, 1.1), true, false},
    {"box below the line, inside the bounding square", kDiagonal, I(1.5, 2), I(0, 0.4), false, false},
    {"box above the line, inside the bounding square", kDiagonal, I(0, 0.5), I(1, 2), false, false},
    {"box wholly above the segment", kDiagonal, I(0, 2), I(2.5, 3), false, false},
    {"box wholly right of the segment", kDiagonal, I(2.5, 3), I(0, 2), false, false},
    {"box touching only end B", kFlat, I(1, 2), I(0, 1), true, true},
    {"box touching only end A from below-left", kFlat, I(-1, 0), I(-1, 0), true, true},
    {"line crosses the box beyond B", kFlat, I(1.5, 2), I(-1, 1), false, false},
    {"line crosses the box before A", kFlat, I(-2, -1.5), I(-1, 1), false, false},
    {"box around the whole segment", kDiagonal, I(-1, 3), I(-1, 3), true, true},
    {"box across the middle, no end inside", kDiagonal, I(0.5, 1.5), I(0.5, 1.5), true, false},
    {"point segment on the box edge", kDot, I(1, 2), I(0, 1), true, true},
    {"point segment just left of the box", kDot, I(1.0000001, 2), I(0, 1), false, false},
    {"end point only possibly in the box", LineSegment{I(0.9, 1.1), P(5), P(0), P(0)}, I(1, 2), I(-1, 1), true,
     false},
};

class SegmentTable : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentTable, MayAndSureInAllForms) {
  const SegmentCase& c = GetParam();
  // InAllForms reports disagreements from forms.h, where the row is unknown. The trace adds the
  // row's name to those messages.
  SCOPED_TRACE(c.name);
  const LineSegment& s = c.seg;
  EXPECT_EQ(InAllForms([&](auto... a) { return s.MayIntersected(a...); }, c.X, c.Y), c.may);
  EXPECT_EQ(InAllForms([&](auto... a) { return s.SureNotIntersected(a...); }, c.X, c.Y), !c.may);
  EXPECT_EQ(InAllForms([&](auto... a) { return s.SureIntersected(a...); }, c.X, c.Y), c.sure);
  EXPECT_EQ(InAllForms([&](auto... a) { return s.MayNotIntersected(a...); }, c.X, c.Y), !c.sure);
}

// The cases become case0, case1 and so on in table order, so a test filter that picks one by
// number breaks when rows are moved.
INSTANTIATE_TEST_SUITE_P(Cases, SegmentTable, ::testing::ValuesIn(kSegmentCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The same segment directed either way gives the same answers.
TEST(SegmentDirection, ReversedSegmentAgrees) {
  for (const SegmentCase& c : kSegmentCases) {
    // Follows the {Ax, Bx, Ay, By} order, so swapping the ends means swapping within each pair.
    // Only MayIntersected is compared, in the two-interval form, since the table test already
    // covers the other forms.
    const LineSegment r{c.seg.Bx, c.seg.Ax, c.seg.By, c.seg.Ay};
    EXPECT_EQ(r.MayIntersected(c.X, c.Y), c.may) << c.name;
  }
}

// ------------------------------------------------------------------- HalfLine

struct RayCase {
  std::string name;
  HalfLine ray;
  INTERVAL X, Y;
  // This table stores the proven miss, where SegmentCase stores may, so the first flag has the
  // opposite sense. Both flags false means undecided; both true would be a contradiction.
  bool sureNot;
  bool sure;
};

// Test names and failure messages show the case by its name.
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

// The values are start x, start y, slope, then the horizontal and vertical direction. This ray
// follows y = x from the origin up and to the right, and kLeftDown is the other half of the same
// line.
const HalfLine kRightUp{P(0), P(0), P(1), HalfLine::kRight, HalfLine::kUp};
const HalfLine kLeftDown{P(0), P(0), P(1), HalfLine::kLeft, HalfLine::kDown};
// A slope of 0 gives a horizontal ray. The vertical direction is given as kRight, neither kUp nor
// kDown.
const HalfLine kFlatRight{P(0), P(0), P(0), HalfLine::kRight, HalfLine::kRight};

// A miss needs a real gap. Over x 1..2 the ray y = x climbs to 2, so a box starting at y = 2
// touches it at (2,2) and is no miss, while one starting at 2.5 is. There is no tolerance either:
// a box starting 1e-300 above the flat ray already misses. Sure is expected only with the start
// point in the box, so a box merely crossed by the ray has both flags false. In the last row the
// direction codes are 0 and 7, and a box lying across y = x is still a proven miss because it does
// not hold the start.
const std::vector<RayCase> kRayCases = {
    {"on the line behind the start (check 1)", kRightUp, I(-2, -1), I(-2, -1), true, false},
    {"crossed by the ray", kRightUp, I(1, 2), I(1.5, 3), false, false},
    {"above the line (check 5)", kRightUp, I(1, 2), I(2.5, 3), true, false},
    {"below the start, ray not running down (check 2)", kRightUp, I(1, 2), I(-3, -2), true, false},
    {"below the line (check 6)", kRightUp, I(2, 3), I(0, 1), true, false},
    {"around the start point", kRightUp, I(-1, 1), I(-1, 1), false, true},
    {"left and down: behind is now ahead", kLeftDown, I(-2, -1), I(-2, -1), false, false},
    {"left and down: box right of the start (check 3)", kLeftDown, I(1, 2), I(1, 2), true, false},
    {"left and down: box above the start (check 4)", kLeftDown, I(-1, 1), I(1, 2), true, false},
    {"touching the line from above is not a miss", kRightUp, I(1, 2), I(2, 3), false, false},
    {"horizontal ray, box to the right on it", kFlatRight, I(5, 6), I(-1, 1), false, false},
    {"horizontal ray, box to the left", kFlatRight, I(-6, -5), I(-1, 1), true, false},
    {"horizontal ray, box just above", kFlatRight, I(5, 6), I(1e-300, 1), true, false},
    {"no direction codes: only the start point", HalfLine{P(0), P(0), P(1), 0, 7}, I(1, 2), I(0.5, 3), true,
     false},
};

class RayTable : public ::testing::TestWithParam<RayCase> {};

// The two stored flags give four expectations: MayIntersected must be the exact negation of
// SureNotIntersected, and MayNotIntersected that of SureIntersected.
TEST_P(RayTable, SureNotAndSureInAllForms) {
  const RayCase& c = GetParam();
  SCOPED_TRACE(c.name);
  const HalfLine& r = c.ray;
  EXPECT_EQ(InAllForms([&](auto... a) { return r.SureNotIntersected(a...); }, c.X, c.Y), c.sureNot);
  EXPECT_EQ(InAllForms([&](auto... a) { return r.MayIntersected(a...); }, c.X, c.Y), !c.sureNot);
  EXPECT_EQ(InAllForms([&](auto... a) { return r.SureIntersected(a...); }, c.X, c.Y), c.sure);
  EXPECT_EQ(InAllForms([&](auto... a) { return r.MayNotIntersected(a...); }, c.X, c.Y), !c.sure);
}

INSTANTIATE_TEST_SUITE_P(Cases, RayTable, ::testing::ValuesIn(kRayCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// ------------------------------------------------------------------ HalfLine2

struct VerticalRayCase {
  std::string name;
  // Passed unchanged to the HalfLine2 constructor: 0 runs up and anything else runs down, which
  // the row with -3 checks.
  int down;
  INTERVAL X, Y;
  // There is no sure column because SureIntersected and MayNotIntersected write to stdout.
  // VerticalRaySure below tests them with the output captured.
  bool sureNot;
};

// Test names and failure messages show the case by its name.
void PrintTo(const VerticalRayCase& c, std::ostream* os) { *os << c.name; }

// Rays from A = (1, 0).
const std::vector<VerticalRayCase> kVerticalRayCases = {
    {"up: box below the start", 0, I(0, 2), I(-2, -1), true},
    {"up: box touching the start", 0, I(0, 2), I(-1, 0), false},
    {"up: box right of the ray", 0, I(1.5, 2), I(0, 5), true},
    {"up: box left of the ray", 0, I(-2, 0.5), I(0, 5), true},
    {"up: box across the ray", 0, I(0, 2), I(1, 2), false},
    {"up: box touching the ray from the right", 0, I(1, 2), I(1, 2), false},
    {"down: box above the start", 1, I(0, 2), I(1, 2), true},
    {"down: box across the ray", 1, I(0, 2), I(-5, -1), false},
    {"down: box touching the start", 1, I(0, 2), I(-1, 0), false},
    {"down: any non-zero value runs down", -3, I(0, 2), I(1, 2), true},
};

class VerticalRayTable : public ::testing::TestWithParam<VerticalRayCase> {};

TEST_P(VerticalRayTable, SureNotInAllForms) {
  const VerticalRayCase& c = GetParam();
  SCOPED_TRACE(c.name);
  // The ray stands at x = 1 and starts at y = 0. A box over x 1.5..2 therefore misses it on the
  // right, while one over x 1..2 touches it and does not count as a miss.
  const HalfLine2 r(P(1), P(0), c.down);
  EXPECT_EQ(InAllForms([&](auto... a) { return r.SureNotIntersected(a...); }, c.X, c.Y), c.sureNot);
  EXPECT_EQ(InAllForms([&](auto... a) { return r.MayIntersected(a...); }, c.X, c.Y), !c.sureNot);
}

INSTANTIATE_TEST_SUITE_P(Cases, VerticalRayTable, ::testing::ValuesIn(kVerticalRayCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The second point handed to the four-interval constructor, and the Down value it should lead to.
struct DirectionCase {
  INTERVAL qx, qy;
  int down;
};

// Down becomes 1 only when the second point's whole y interval lies below the first point's. With
// A at y = 0, the interval -0.5..-1e-300 qualifies; -0.5..0.5 does not, and neither does an equal
// y of exactly 0. Each doubtful case falls back to the upward ray.
TEST(VerticalRayDirection, DownOnlyWhenSecondPointSurelyBelow) {
  const std::vector<DirectionCase> cases = {
      {P(0), P(-1), 1}, {P(0), P(1), 0}, {P(5), P(0), 0}, {P(0), I(-0.5, 0.5), 0}, {P(9), I(-0.5, -1e-300), 1}};
  for (const DirectionCase& c : cases) {
    const HalfLine2 r(P(0), P(0), c.qx, c.qy);
    // Compares with exactly 1 or 0, so this constructor has to store a normalized flag and not
    // just some non-zero value.
    EXPECT_EQ(r.Down, c.down) << c.qy;
    EXPECT_EQ(r.Ax.inf, 0.0);  // the second point's x is not kept
  }
  // Overlapping y intervals give an upward ray even when Q may lie below.
  EXPECT_EQ(HalfLine2(P(0), I(-1, 1), P(0), I(-2, -0.5)).Down, 0);
}

// The exact text is part of what is tested. If HalfLine2 stops writing it, the expectations here
// must change, and the capture in IntersectionAnswers in non_finite_test.cpp loses its reason.
TEST(VerticalRaySure, WritesErrorAndKeepsThePromise) {
  const HalfLine2 r(P(1), P(0), 0);
  struct Case {
    INTERVAL X, Y;
    bool sure;
  };
  // The ray goes up from (1,0). The first box holds that start point, so a hit is certain. The
  // second covers y 1..2 and is crossed by the ray, but the start is outside it, so
  // SureIntersected still answers false.
  for (const Case& c : {Case{I(0, 2), I(-1, 1), true}, Case{I(0, 2), I(1, 2), false}}) {
    ::testing::internal::CaptureStdout();
    // Both calls must finish before the captured text is read, because each adds one "Error" to
    // it. The answers go into variables so that they can be compared once stdout is back.
    const bool sure = r.SureIntersected(c.X, c.Y);
    const bool mayNot = r.MayNotIntersected(c.X, c.Y);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ErrorError");
    EXPECT_EQ(sure, c.sure);
    EXPECT_EQ(mayNot, !c.sure);
  }
  // Each form writes the text once.
  ::testing::internal::CaptureStdout();
  r.SureIntersected(SearchingArea(I(0, 2), I(-1, 1)));
  // Two components are enough for the vector form. InAllForms passes three to show that the extra
  // one is ignored.
  INTERVAL_VECTOR v(2);
  v(1) = I(0, 2);
  v(2) = I(-1, 1);
  r.SureIntersected(v);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ErrorError");
}

// ------------------------------------------------------------------ HalfPlane

struct HalfPlaneCase {
  std::string name;
  HalfPlane h;
  INTERVAL X, Y;
  // Sure comes before may here, the reverse of SegmentCase and MembershipCase. Both are bool, so a
  // row copied between tables with its flags in the wrong order compiles without complaint.
  bool sure;
  bool may;
};

// Test names and failure messages show the case by its name.
void PrintTo(const HalfPlaneCase& c, std::ostream* os) { *os << c.name; }

// Fields go point by point: {Ax, Ay, Bx, By}.
const HalfPlane kRightOfAxis{P(0), P(0), P(0), P(1)};  // x > 0
// The region lies to the right when going from A to B. Swapping the ends of kRightOfAxis turns the
// direction from up to down and so selects x < 0.
const HalfPlane kLeftOfAxis{P(0), P(1), P(0), P(0)};   // x < 0
// Going from (0,0) to (1,1), the right-hand side is the area under y = x.
const HalfPlane kBelowDiagonal{P(0), P(0), P(1), P(1)};

// The boundary line does not belong to the half-plane. For x > 0, a box over x 0..1 has points
// inside but also points on the line, so may is true and sure false; a box over x -1..0 only
// reaches the line, so even may is false. A single corner is enough to lose certainty: x 1..2, y
// -1..1 meets y = x at (1,1) alone.
const std::vector<HalfPlaneCase> kHalfPlaneCases = {
    {"x>0: box inside", kRightOfAxis, I(1, 2), I(-5, 5), true, true},
    {"x>0: box touching the line", kRightOfAxis, I(0, 1), I(0, 1), false, true},
    {"x>0: box left with an edge on the line", kRightOfAxis, I(-1, 0), I(0, 1), false, false},
    {"x>0: box outside", kRightOfAxis, I(-2, -1), I(0, 1), false, false},
    {"x<0: box right", kLeftOfAxis, I(1, 2), I(-5, 5), false, false},
    {"x<0: box with an edge on the line", kLeftOfAxis, I(-1, 0), I(0, 1), false, true},
    {"x<0: box inside", kLeftOfAxis, I(-2, -1), I(0, 1), true, true},
    {"below y=x: box below", kBelowDiagonal, I(2, 3), I(0, 1), true, true},
    {"below y=x: box across", kBelowDiagonal, I(0, 1), I(0, 1), false, true},
    {"below y=x: box corner on the line", kBelowDiagonal, I(1, 2), I(-1, 1), false, true},
    {"below y=x: box above", kBelowDiagonal, I(0, 1), I(2, 3), false, false},
};

class HalfPlaneTable : public ::testing::TestWithParam<HalfPlaneCase> {};

// May and sure are checked directly, and the two Not members must be their exact negations:
// SureNotIn of MayIn, MayNotIn of SureIn.
TEST_P(HalfPlaneTable, SureAndMayInAllForms) {
  const HalfPlaneCase& c = GetParam();
  SCOPED_TRACE(c.name);
  const HalfPlane& h = c.h;
  EXPECT_EQ(InAllForms([&](auto... a) { return h.SureIn(a...); }, c.X, c.Y), c.sure);
  EXPECT_EQ(InAllForms([&](auto... a) { return h.MayIn(a...); }, c.X, c.Y), c.may);
  EXPECT_EQ(InAllForms([&](auto... a) { return h.SureNotIn(a...); }, c.X, c.Y), !c.may);
  EXPECT_EQ(InAllForms([&](auto... a) { return h.MayNotIn(a...); }, c.X, c.Y), !c.sure);
}

INSTANTIATE_TEST_SUITE_P(Cases, HalfPlaneTable, ::testing::ValuesIn(kHalfPlaneCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// -------------------------------------------------------------- Parallelogram

// Corners A, B, C, D as {Ax, Ay, Bx, By, Cx, Cy, Dx, Dy}.
const Parallelogram kSquare{P(0), P(1), P(1), P(1), P(1), P(0), P(0), P(0)};
// Corners are top (0,1), right (1,0), bottom (0,-1) and left (-1,0), again clockwise. Its bounding
// square is -1..1 both ways, so boxes near that square's corners lie outside the diamond and can
// be ruled out only by a slanted side.
const Parallelogram kDiamond{P(0), P(1), P(1), P(0), P(0), P(-1), P(-1), P(0)};
// The unit square with its corners listed the other way round. Its row fixes the result of
// breaking the clockwise order: MayIn is false, and SureNotIn true, even for a box in the middle.
const Parallelogram kCounterclockwiseSquare{P(0), P(0), P(1), P(0), P(1), P(1), P(0), P(1)};

struct MembershipCase {
  std::string name;
  Parallelogram q;
  INTERVAL X, Y;
  bool may;
  bool sure;
};

// Test names and failure messages show the case by its name.
void PrintTo(const MembershipCase& c, std::ostream* os) { *os << c.name; }

// May includes the boundary and sure excludes it, so a box that fills the square exactly is true,
// false. For the diamond, side AB is x + y = 1: a box from 0.6 in both directions has a smallest
// sum of 1.2 and is outside, while one from 0.4 has 0.8 and reaches in. A box of -0.2..0.2 has |x|
// + |y| of at most 0.4 and lies well inside.
const std::vector<MembershipCase> kMembershipCases = {
    {"square: box inside", kSquare, I(0.2, 0.3), I(0.2, 0.3), true, true},
    {"square: box touching side BC", kSquare, I(1, 2), I(0.5, 0.6), true, false},
    {"square: box containing the square", kSquare, I(-1, 2), I(-1, 2), true, false},
    {"square: box right of it (check 3)", kSquare, I(2, 3), I(0, 1), false, false},
    {"square: box left of it (check 1)", kSquare, I(-3, -2), I(0, 1), false, false},
    {"square: box below it (check 4)", kSquare, I(0, 1), I(-3, -2), false, false},
    {"square: box above it (check 2)", kSquare, I(0, 1), I(2, 3), false, false},
    {"square: box touching only corner D", kSquare, I(-1, 0), I(-1, 0), true, false},
    {"square: box filling it exactly", kSquare, I(0, 1), I(0, 1), true, false},
    {"diamond: box beyond side AB (check 5)", kDiamond, I(0.6, 1), I(0.6, 1), false, false},
    {"diamond: box beyond side BC (check 6)", kDiamond, I(0.6, 1), I(-1, -0.6), false, false},
    {"diamond: box beyond side CD (check 7)", kDiamond, I(-1, -0.6), I(-1, -0.6), false, false},
    {"diamond: box beyond side DA (check 8)", kDiamond, I(-1, -0.6), I(0.6, 1), false, false},
    {"diamond: box reaching it", kDiamond, I(0.4, 1), I(0.4, 1), true, false},
    {"diamond: box inside", kDiamond, I(-0.2, 0.2), I(-0.2, 0.2), true, true},
    {"counterclockwise square: inner box missed", kCounterclockwiseSquare, I(0.2, 0.3), I(0.2, 0.3), false,
     false},
};

class MembershipTable : public ::testing::TestWithParam<MembershipCase> {};

TEST_P(MembershipTable, MayAndSureInAllForms) {
  const MembershipCase& c = GetParam();
  SCOPED_TRACE(c.name);
  const Parallelogram& q = c.q;
  EXPECT_EQ(InAllForms([&](auto... a) { return q.MayIn(a...); }, c.X, c.Y), c.may);
  EXPECT_EQ(InAllForms([&](auto... a) { return q.SureNotIn(a...); }, c.X, c.Y), !c.may);
  EXPECT_EQ(InAllForms([&](auto... a) { return q.SureIn(a...); }, c.X, c.Y), c.sure);
  EXPECT_EQ(InAllForms([&](auto... a) { return q.MayNotIn(a...); }, c.X, c.Y), !c.sure);
}

INSTANTIATE_TEST_SUITE_P(Cases, MembershipTable, ::testing::ValuesIn(kMembershipCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

struct SideCase {
  std::string name;
  INTERVAL X, Y;
  // The abcd flag stands for AB or CD, and adbc for AD or BC, so adbc equals ad || bc in each row.
  // AB and CD have no column of their own because only the pair is tested.
  bool ad, bc, abcd, adbc;          // May answers
  bool sureAd, sureBc, sureAbcd, sureAdbc;
};

// Test names and failure messages show the case by its name.
void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }

// Unit square: AB top, BC right, CD bottom, AD left.
const std::vector<SideCase> kSideCases = {
    {"inside, touching no side", I(0.4, 0.6), I(0.4, 0.6), false, false, false, false, false, false, false, false},
    {"across AD", I(-0.1, 0.1), I(0.4, 0.6), true, false, false, true, false, false, false, false},
    {"across BC", I(0.9, 1.1), I(0.4, 0.6), false, true, false, true, false, false, false, false},
    {"across AB", I(0.4, 0.6), I(0.9, 1.1), false, false, true, false, false, false, false, false},
    {"across CD", I(0.4, 0.6), I(-0.1, 0.1), false, false, true, false, false, false, false, false},
    {"touching only corner B", I(1, 2), I(1, 2), false, true, true, true, false, true, true, true},
    {"touching only corner D", I(-1, 0), I(-1, 0), true, false, true, true, true, false, true, true},
    {"outside, left", I(-0.5, -0.1), I(0.4, 0.6), false, false, false, false, false, false, false, false},
    {"around the whole square", I(-1, 2), I(-1, 2), true, true, true, true, true, true, true, true},
};

class SideTable : public ::testing::TestWithParam<SideCase> {};

// Four side groups with four members each give sixteen expectations, each run in three forms. The
// eight table columns cover them because every SureNot is the negation of a May and every MayNot
// that of a Sure.
TEST_P(SideTable, SideGroupsInAllForms) {
  const SideCase& c = GetParam();
  SCOPED_TRACE(c.name);
  const Parallelogram& q = kSquare;
  EXPECT_EQ(InAllForms([&](auto... a) { return q.MayIntersectedAD(a...); }, c.X, c.Y), c.ad);
  EXPECT_EQ(InAllForms([&](auto... a) { return q.MayIntersectedBC(a...); }, c.X, c.Y), c.bc);
  EXPECT_EQ(InAllForms([&](auto... a) { return q.MayIntersectedABCD(a...); }, c.X, c.Y), c.abcd);
  EXPECT_EQ(InAllForms([&](auto... a) { return q.MayIntersectedADBC(a...); }, c.X, c.Y), c.adbc);
  EXPECT_EQ(InAllForms([&](auto... a) { return q.SureNotIntersectedAD(a...); }, c.X, c.Y), !c.ad);
  EXPECT_EQ(InAllForms([&](auto... a) { return q.SureNotIntersectedBC(a...); }, c.X, c.Y), !c.bc);
  EXPECT_EQ(InAllForms([&](auto... a) { return q.SureNotIntersectedABCD(a...); }, c.X, c.Y), !c.abcd);
  EXPECT_EQ(InAllForms([&](auto... a) { return q.SureNotIntersectedADBC(a...); }, c.X, c.Y), !c.adbc);
  EXPECT_EQ(InAllForms([&](auto... a) { return q.SureIntersectedAD(a...); }, c.X, c.Y), c.sureAd);
  EXPECT_EQ(InAllForms([&](auto... a) { return q.SureIntersectedBC(a...); }, c.X, c.Y), c.sureBc);
  EXPECT_EQ(InAllForms([&](auto... a) { return q.SureIntersectedABCD(a...); }, c.X, c.Y), c.sureAbcd);
  EXPECT_EQ(InAllForms([&](auto... a) { return q.SureIntersectedADBC(a...); }, c.X, c.Y), c.sureAdbc);
  EXPECT_EQ(InAllForms([&](auto... a) { return q.MayNotIntersectedAD(a...); }, c.X, c.Y), !c.sureAd);
  EXPECT_EQ(InAllForms([&](auto... a) { return q.MayNotIntersectedBC(a...); }, c.X, c.Y), !c.sureBc);
  EXPECT_EQ(InAllForms([&](auto... a) { return q.MayNotIntersectedABCD(a...); }, c.X, c.Y), !c.sureAbcd);
  EXPECT_EQ(InAllForms([&](auto... a) { return q.MayNotIntersectedADBC(a...); }, c.X, c.Y), !c.sureAdbc);
}

INSTANTIATE_TEST_SUITE_P(Cases, SideTable, ::testing::ValuesIn(kSideCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The diamond's sides are slanted: boxes inside a side's bounding rectangle
// are decided by the side's own line.
struct SlantedCase {
  std::string name;
  // The signature in this type picks the two-interval overload from each overloaded name. The
  // vector and box forms are therefore not run here; SideTable covers them for the square.
  bool (Parallelogram::*member)(INTERVAL, INTERVAL) const;
  INTERVAL X, Y;
  bool may;
};

// Side BC runs from (1,0) to (0,-1), so it is y = x - 1. Over x 0.2..0.3 it lies at -0.8..-0.7,
// below the first box at y -0.3..-0.2; over x 0.7..0.8 it lies at -0.3..-0.2, above the second.
// Both boxes are within the side's bounding rectangle, so comparing bounds alone would wrongly
// report a possible hit. The last row checks that a box across AB does not count for the AD and BC
// pair.
TEST(SlantedSides, DecidedByTheSideLine) {
  const std::vector<SlantedCase> cases = {
      {"BC: inside the diamond, off the side", &Parallelogram::MayIntersectedBC, I(0.2, 0.3), I(-0.3, -0.2), false},
      {"BC: outside the diamond, off the side", &Parallelogram::MayIntersectedBC, I(0.7, 0.8), I(-0.9, -0.8),
       false},
      {"BC: across the side", &Parallelogram::MayIntersectedBC, I(0.45, 0.55), I(-0.55, -0.45), true},
      {"ABCD: inside, off AB", &Parallelogram::MayIntersectedABCD, I(0.2, 0.3), I(0.2, 0.3), false},
      {"ABCD: across AB", &Parallelogram::MayIntersectedABCD, I(0.4, 0.6), I(0.4, 0.6), true},
      {"ABCD: inside, off CD", &Parallelogram::MayIntersectedABCD, I(-0.3, -0.2), I(-0.3, -0.2), false},
      {"ABCD: across CD only", &Parallelogram::MayIntersectedABCD, I(-0.55, -0.45), I(-0.55, -0.45), true},
      {"ADBC: across AD only", &Parallelogram::MayIntersectedADBC, I(-0.55, -0.45), I(0.45, 0.55), true},
      {"ADBC: across AB only", &Parallelogram::MayIntersectedADBC, I(0.4, 0.6), I(0.4, 0.6), false},
  };
  // The parentheses around kDiamond.*c.member are required, because a call binds tighter than the
  // .* operator.
  for (const SlantedCase& c : cases) EXPECT_EQ((kDiamond.*c.member)(c.X, c.Y), c.may) << c.name;
}

}  // namespace
