// The sure forms behind refutations: the sure Conditions against exact
// rational geometry, and the sure violations against the Consequences.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "catalogue/cond_cons.h"
#include "catalogue/figures.h"
#include "catalogue/refutation_forms.h"
#include "catalogue/sure_conditions.h"
#include "catalogue/sure_violations.h"
#include "flow/solution.h"
#include "tests/geometry/exact_geometry.h"

namespace {

using exact::Point;
using exact::Q;

// The names RefutationFormsOf must know. The sweeps below look up their forms by these strings, so
// a name left out here goes untested there without any failure.
const char* const kNames[] = {"Cond11", "Cond12", "Cond13", "Cond21", "Cond22",
                              "Cond23", "Cond31", "Cond32", "Cond33", "Cond4"};

INTERVAL I(double a, double b) { return INTERVAL(a, b); }

// --- SegmentSurelyMeetsBox on the segment (0, 0) -> (4, 2) ---

struct SegmentCase {
  // Printed when the case fails, so it tells which geometric situation broke.
  const char* name;
  INTERVAL x, y;
  bool expected;
};

// The line is y = x / 2, so at x = 1.9 to 2.1 it runs from 0.95 to 1.05: a box with y from 0.9 to
// 1.1 is crossed, one from 1.2 to 1.3 lies above. A false answer means only that the meeting is
// not shown. The box around F contains F itself, yet is expected false, since its corner (4.1,
// 2.1) projects to (4.1 * 4 + 2.1 * 2) / 20 = 1.03 of the segment's length.
const SegmentCase kSegmentCases[] = {
    {"crossed in the middle", I(1.9, 2.1), I(0.9, 1.1), true},
    {"thin box on the line", I(2.0 - 1e-12, 2.0 + 1e-12), I(1.0 - 1e-12, 1.0 + 1e-12), true},
    {"wholly above the line", I(1.9, 2.1), I(1.2, 1.3), false},
    {"wholly below the line", I(1.9, 2.1), I(0.7, 0.8), false},
    {"on the line beyond the end F", I(4.9, 5.1), I(2.4, 2.6), false},
    {"on the line before the end E", I(-1.1, -0.9), I(-0.6, -0.4), false},
    {"around the end F: part of it projects beyond the segment", I(3.9, 4.1), I(1.9, 2.1), false},
    {"touching the line at one corner only", I(2.0, 2.1), I(1.0, 1.1), true},
};

TEST(SegmentSurelyMeetsBox, Cases) {
  const INTERVAL ex(0.0), ey(0.0), fx(4.0), fy(2.0);
  for (const SegmentCase& c : kSegmentCases) {
    EXPECT_EQ(SegmentSurelyMeetsBox(ex, ey, fx, fy, c.x, c.y), c.expected) << c.name;
  }
}

// The plane-wide box does contain the segment, but an infinite bound carries no information about
// a real enclosure, so the answer must still be false.
TEST(SegmentSurelyMeetsBox, NonFiniteIsNoEvidence) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(SegmentSurelyMeetsBox(INTERVAL(0.0), INTERVAL(0.0), INTERVAL(4.0), INTERVAL(2.0), I(-inf, inf),
                                     I(-inf, inf)));
}

// --- The ten sure Conditions, exactly, on random boxes near the figures ---

struct ExactCondition {
  const char* name;
  // True only where the Condition is proved on the box; false leaves the matter open.
  bool (*sure)(SearchingArea);
  const Parallelogram* quad;  // the quadrilateral
  int side;                   // 0: the box must lie inside; 1: side AD; 2: side BC
};

// Condition 4 has no row, because it accepts any of three quadrilaterals and so has no single quad
// and side; chosen boxes test it further down.
const ExactCondition kConditions[] = {
    {"Cond11", SureCondition11, &L, 2}, {"Cond12", SureCondition12, &M, 1}, {"Cond13", SureCondition13, &R, 1},
    {"Cond21", SureCondition21, &L, 1}, {"Cond22", SureCondition22, &M, 2}, {"Cond23", SureCondition23, &R, 2},
    {"Cond31", SureCondition31, &L, 0}, {"Cond32", SureCondition32, &M, 0}, {"Cond33", SureCondition33, &R, 0},
};

// Takes the lower bound of each coordinate, so the exact figure has one definite corner even where
// the interval has some width.
Point At(const INTERVAL& x, const INTERVAL& y) { return Point{Q(x.inf), Q(y.inf)}; }

// What the sure Condition promises, in exact arithmetic.
bool ExactlyHolds(const ExactCondition& c, const exact::Box& box) {
  const Parallelogram& q = *c.quad;
  // A side is passed as a convex set of two points, so the exact test is whether the closed box
  // meets that segment.
  if (c.side == 1) return exact::BoxMeetsConvex(box, {At(q.Ax, q.Ay), At(q.Dx, q.Dy)});
  if (c.side == 2) return exact::BoxMeetsConvex(box, {At(q.Bx, q.By), At(q.Cx, q.Cy)});
  // The corners must go in the order A, B, C, D, as the inside test below expects a clockwise
  // outline.
  const std::vector<Point> quad = {At(q.Ax, q.Ay), At(q.Bx, q.By), At(q.Cx, q.Cy), At(q.Dx, q.Dy)};
  for (const Point& z : exact::Corners(box)) {
    // Testing the four corners is enough: the quadrilateral is convex, so it contains the whole
    // box as soon as it contains its corners.
    if (!exact::InClosedClockwise(quad, z)) return false;
  }
  return true;
}

// Boxes around points of the quadrilateral's sides and inside it, from thin
// to wide: every sure answer must hold exactly, and the thin ones on a side
// must be answered sure.
TEST(SureConditions, HoldExactlyWhereTheySaySo) {
  // The fixed seed makes a failure repeatable with the same standard library; the distributions
  // may give other values under another one.
  std::mt19937_64 rng(23);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (const ExactCondition& c : kConditions) {
    const Parallelogram& q = *c.quad;
    int sure = 0;
    for (int i = 0; i < 3000; ++i) {
      const double s = unit(rng), t = c.side == 0 ? unit(rng) : (c.side == 1 ? 0.0 : 1.0);
      // A point s along AB (and DC), t across from AD to BC.
      const double top_x = Mid(q.Ax) + s * (Mid(q.Bx) - Mid(q.Ax)), top_y = Mid(q.Ay) + s * (Mid(q.By) - Mid(q.Ay));
      const double bot_x = Mid(q.Dx) + s * (Mid(q.Cx) - Mid(q.Dx)), bot_y = Mid(q.Dy) + s * (Mid(q.Cy) - Mid(q.Dy));
      // For an inside Condition, s and u weight the four corners with non-negative weights that
      // sum to 1, so the point stays within the quadrilateral. For a side, the point is replaced
      // below by one at fraction u along that side.
      const double u = c.side == 0 ? t : unit(rng);
      double x = top_x + u * (bot_x - top_x), y = top_y + u * (bot_y - top_y);
      if (c.side != 0) {  // on side AD (s = 0) or BC (s = 1)
        const Parallelogram& p = q;
        const double ax = c.side == 1 ? Mid(p.Ax) : Mid(p.Bx), ay = c.side == 1 ? Mid(p.Ay) : Mid(p.By);
        const double dx = c.side == 1 ? Mid(p.Dx) : Mid(p.Cx), dy = c.side == 1 ? Mid(p.Dy) : Mid(p.Cy);
        x = ax + u * (dx - ax);
        y = ay + u * (dy - ay);
      }
      // The exponent is uniform, so half-widths from 1e-10 to 0.1 are tried equally often at each
      // scale.
      const double r = std::pow(10.0, -10.0 + 9.0 * unit(rng));
      // The shift reaches 2r either way, so some boxes miss the chosen point. With r = 0.01 and a
      // shift of 0.015 the box spans x + 0.005 to x + 0.025 and excludes x.
      const double shift = (unit(rng) - 0.5) * 4.0 * r;
      const SearchingArea box(I(x + shift - r, x + shift + r), I(y - r, y + r));
      // Only a sure answer makes a promise. A box that is not sure may still satisfy the
      // Condition, so nothing is checked for it.
      if (!c.sure(box)) continue;
      ++sure;
      EXPECT_TRUE(ExactlyHolds(c, exact::ToBox(box(1), box(2)))) << c.name << " " << box;
    }
    // Without this floor, a sure Condition that returned false everywhere would pass the loop
    // above without one check.
    EXPECT_GT(sure, 100) << c.name << ": the sure Condition is hardly ever true";
  }
}

// The converse of the sweep above: here a false answer fails. Rounding in x and y is far below the
// half-width of 1e-9, so each box really crosses its side. The fractions stay off 0 and 1, since a
// box around an end of a segment need not be answered sure.
TEST(SureConditions, ThinBoxesOnTheSidesAreSure) {
  for (const ExactCondition& c : kConditions) {
    if (c.side == 0) continue;
    const Parallelogram& q = *c.quad;
    const double ax = c.side == 1 ? Mid(q.Ax) : Mid(q.Bx), ay = c.side == 1 ? Mid(q.Ay) : Mid(q.By);
    const double dx = c.side == 1 ? Mid(q.Dx) : Mid(q.Cx), dy = c.side == 1 ? Mid(q.Dy) : Mid(q.Cy);
    for (const double u : {0.01, 0.3, 0.5, 0.99}) {
      const double x = ax + u * (dx - ax), y = ay + u * (dy - ay);
      EXPECT_TRUE(c.sure(SearchingArea(I(x - 1e-9, x + 1e-9), I(y - 1e-9, y + 1e-9)))) << c.name << " at " << u;
    }
  }
}

// The whole box has to lie in one of the figures. The last box reaches into L but also out of it
// across BC, so merely meeting a figure is not enough.
TEST(SureConditions, FourIsInsideLMOrR) {
  EXPECT_TRUE(SureCondition4(SearchingArea(I(1.5, 1.51), I(-0.8, -0.79))));    // in L
  EXPECT_TRUE(SureCondition4(SearchingArea(I(2.61, 2.62), I(0.03, 0.04))));    // in M
  EXPECT_TRUE(SureCondition4(SearchingArea(I(3.6, 3.61), I(0.9, 0.91))));      // in R
  EXPECT_FALSE(SureCondition4(SearchingArea(I(2.2, 2.21), I(-0.2, -0.19))));   // in C1
  EXPECT_FALSE(SureCondition4(SearchingArea(I(2.03, 2.1), I(-0.4, -0.3))));     // across side BC of L
}

// --- Sure violations against the Consequences ---

// An image box on which the violation holds surely has no point where the
// Consequence holds: a grid of point images in it (corners included) all fail
// the Consequence. And a box where the Consequence holds is never violated.
TEST(SureViolations, NeverWhereTheConsequenceHolds) {
  std::mt19937_64 rng(2323);
  std::uniform_real_distribution<double> ux(-9.0, 16.0), uv(-3.5, 4.5), unit(0.0, 1.0);
  for (const char* name : kNames) {
    const RefutationForms* forms = RefutationFormsOf(name);
    ASSERT_NE(forms, nullptr);
    // Statements without a violation form have nothing to compare. Condition 4 is left to its own
    // test, because its answer also depends on the global step records.
    if (forms->sure_violation == nullptr || std::string(name) == "Cond4") continue;
    bool (*consequence)(SearchingArea) = nullptr;
    for (const auto& [n, f] : std::vector<std::pair<std::string, bool (*)(SearchingArea)>>{
             {"Cond11", PendulumConsequence11}, {"Cond12", PendulumConsequence12},
             {"Cond13", PendulumConsequence13}, {"Cond21", PendulumConsequence21},
             {"Cond22", PendulumConsequence22}, {"Cond23", PendulumConsequence23}}) {
      if (n == name) consequence = f;
    }
    // A statement that gains a violation form but has no Consequence in the table above stops here
    // instead of being passed over.
    ASSERT_NE(consequence, nullptr);
    int violated = 0, held = 0;
    for (int i = 0; i < 20000; ++i) {
      // Widths run from 1e-4 to about 0.32, evenly over the scales, and heights from 0.2 to 1.2
      // times the width.
      const double x = ux(rng), v = uv(rng), w = std::pow(10.0, -4.0 + 3.5 * unit(rng)), h = w * (0.2 + unit(rng));
      const SearchingArea box(I(x, x + w), I(v, v + h));
      const bool holds = consequence(box);
      const bool violation = forms->sure_violation(box);
      held += holds;
      // Both forms can be false on a box that straddles a boundary, but both true would be a
      // contradiction.
      EXPECT_FALSE(holds && violation) << name << " " << box;
      if (!violation) continue;
      ++violated;
      for (int a = 0; a <= 4; ++a) {
        for (int b = 0; b <= 4; ++b) {
          // At a = 4 and b = 4 the quotients give back w and h exactly, so the grid includes the
          // box's own far corners.
          const double px = x + w * a / 4.0, pv = v + h * b / 4.0;
          const bool point_holds = consequence(SearchingArea(INTERVAL(px), INTERVAL(pv)));
          EXPECT_FALSE(point_holds) << name << " " << box << " at (" << px << ", " << pv << ")";
        }
      }
    }
    // Both floors keep the test from passing empty: enough boxes must be violated, and enough must
    // be accepted, out of 20000.
    EXPECT_GT(violated, 1000) << name;
    EXPECT_GT(held, 100) << name;
  }
}

struct ViolationCase {
  const char* name;
  bool (*violation)(SearchingArea);
  INTERVAL x, v;
  bool expected;
};

// Each way a Consequence of statements 1 and 2 fails surely, alone.
const ViolationCase kViolationCases[] = {
    {"12: inside L", SureViolation12, I(1.5, 1.51), I(-0.8, -0.79), true},
    {"12: inside M moved one turn right", SureViolation12, I(2.61 + 6.2832, 2.62 + 6.2832), I(0.03, 0.04), true},
    {"12: inside R moved one turn left", SureViolation12, I(3.6 - 6.2832, 3.61 - 6.2832), I(0.9, 0.91), true},
    {"12: right of D2 (H1)", SureViolation12, I(2.3, 2.4), I(-3.0, -2.9), true},
    {"12: between D2 and B2, above the strip", SureViolation12, I(2.3, 2.4), I(3.0, 3.1), true},
    {"12: in the target region", SureViolation12, I(-0.5, -0.4), I(-3.0, -2.9), false},
    {"12: left of P one turn on (H3 and H5 fail)", SureViolation12, I(-4.5, -4.4), I(-3.0, -2.9), true},
    {"12: above the line P-V, left of V one turn on (H4 and H5 fail)", SureViolation12, I(1.0, 1.1), I(5.0, 5.1),
     true},
    {"12: above the line P-V, right of V one turn on (H5 holds)", SureViolation12, I(1.3, 1.4), I(5.0, 5.1), false},
    {"12: straddling the line through D2", SureViolation12, I(2.2, 2.3), I(-3.0, -2.9), false},
    {"11: left of D2 but not two turns on", SureViolation11, I(-6.79, -6.68), I(2.0, 2.1), true},
    {"13: one turn right of the target", SureViolation13, I(5.78, 5.88), I(-3.0, -2.9), false},
    {"22: in the target region", SureViolation22, I(5.0, 5.1), I(3.0, 3.1), false},
    {"22: right of V and of P", SureViolation22, I(8.0, 8.1), I(5.0, 5.1), true},
    {"22: below the line V-P, left of V", SureViolation22, I(5.0, 5.1), I(-3.0, -2.9), true},
    {"22: left of B2 (H2)", SureViolation22, I(2.5, 2.6), I(3.0, 3.1), true},
    {"21: the target one turn left", SureViolation21, I(-1.29, -1.18), I(3.0, 3.1), false},
    {"23: the target one turn right", SureViolation23, I(11.28, 11.38), I(3.0, 3.1), false},
    {"23: not moved: left of B2 one turn left", SureViolation23, I(5.0, 5.1), I(3.0, 3.1), true},
};

// Equality checks the false rows as strictly as the true ones. D2 lies at angle 2.266, so for
// statement 12 the box from 2.3 to 2.4 is surely to its right, while the one from 2.2 to 2.3 has
// points on both sides and shows nothing.
TEST(SureViolations, EachWayAlone) {
  for (const ViolationCase& c : kViolationCases) {
    EXPECT_EQ(c.violation(SearchingArea(c.x, c.v)), c.expected) << c.name;
  }
}

// Statement 4: the image in L, M or R and a step record wholly forbidden.
struct RecordCase {
  const char* name;
  INTERVAL angle, velocity;
  bool expected;
};

// The true trajectory may be anywhere in a record's enclosure, so the record counts only if all of
// it is forbidden. The limits themselves are allowed: an angle interval ending at -6.28, or a
// velocity interval ending at 0, is no violation.
const RecordCase kRecordCases[] = {
    {"wholly below -6.28", I(-7.0, -6.3), I(-0.5, 0.5), true},
    {"reaching -6.28", I(-6.3, -6.28), I(-0.5, 0.5), false},
    {"wholly above 12.56", I(12.57, 13.0), I(-0.5, 0.5), true},
    {"reaching 12.56", I(12.56, 13.0), I(-0.5, 0.5), false},
    {"in the band with negative velocity", I(6.281, 6.289), I(-0.5, -0.1), true},
    {"in the band, velocity reaching 0", I(6.281, 6.289), I(-0.5, 0.0), false},
    {"reaching out of the band", I(6.281, 6.29), I(-0.5, -0.1), false},
    {"through the angle 0 with positive velocity (not shown by one record)", I(-0.1, 0.1), I(0.5, 0.6), false},
};

// Replaces the global step list with one record over the time 0 to 1. Its two states are the same,
// so the outcome does not depend on which of them is read.
void OneRecord(const INTERVAL& a, const INTERVAL& w) {
  Solutions.clear();
  const SOLUTION::State s{INTERVAL(0.0, 1.0), a, w};
  Solutions.emplace_back(INTERVAL(0.0), INTERVAL(1.0), s, s);
}

// Neither half suffices alone: the image in C1 fails even with a forbidden record, and the image
// in M fails with an empty list. The image moved by a turn, near -3.67, must give the same answer
// as the one in M. The size check matters because PendulumConsequence4, unlike this form, leaves
// the list empty.
TEST(SureViolations, FourNeedsTheImageInTheStripAndAForbiddenRecord) {
  const SearchingArea in_m(I(2.61, 2.62), I(0.03, 0.04));
  const SearchingArea in_m_moved(I(2.61 - 6.2832, 2.62 - 6.2832), I(0.03, 0.04));
  const SearchingArea in_c1(I(2.2, 2.21), I(-0.2, -0.19));
  for (const RecordCase& c : kRecordCases) {
    OneRecord(c.angle, c.velocity);
    EXPECT_EQ(SureViolation4(in_m), c.expected) << c.name;
    EXPECT_EQ(SureViolation4(in_m_moved), c.expected) << c.name << ", image moved one turn left";
    EXPECT_FALSE(SureViolation4(in_c1)) << c.name << ", image in C1";
    EXPECT_EQ(Solutions.size(), 1u) << "the records stay for the caller";
  }
  Solutions.clear();
  EXPECT_FALSE(SureViolation4(in_m)) << "no record";
}

// An image or witness with an infinite or NaN bound is no evidence.
TEST(SureForms, NonFiniteBoundsShowNothing) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const SearchingArea boxes[] = {SearchingArea(I(-inf, inf), I(-inf, inf)), SearchingArea(I(1.5, inf), I(-0.8, -0.79)),
                                 SearchingArea(INTERVAL(nan), I(-0.8, -0.79))};
  Solutions.clear();
  // This record lies wholly below -6.28 and is therefore forbidden, so a false answer from
  // statement 4's violation must come from the image and not from a lack of records.
  const SOLUTION::State s{INTERVAL(0.0, 1.0), I(-7.0, -6.5), I(0.0, 1.0)};
  Solutions.emplace_back(INTERVAL(0.0), INTERVAL(1.0), s, s);
  for (const char* name : kNames) {
    const RefutationForms* f = RefutationFormsOf(name);
    for (const SearchingArea& box : boxes) {
      EXPECT_FALSE(f->sure_condition(box)) << name << " " << box;
      // The violation form is optional, whereas the Condition form above is called for every name.
      if (f->sure_violation != nullptr) {
        EXPECT_FALSE(f->sure_violation(box)) << name << " " << box;
      }
    }
  }
  // The list is global, so the record must not reach a later test.
  Solutions.clear();
}

TEST(RefutationForms, EveryStatementHasASureCondition) {
  for (const char* name : kNames) {
    const RefutationForms* f = RefutationFormsOf(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_NE(f->sure_condition, nullptr) << name;
  }
  // An unknown name gives a null pointer, which callers have to check before using the forms.
  EXPECT_EQ(RefutationFormsOf("Cond5"), nullptr);
}

}  // namespace
