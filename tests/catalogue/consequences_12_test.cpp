// Consequences of statements 1 and 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/cond_cons.h"
#include "catalogue/figures.h"

namespace {

using Consequence = bool (*)(SearchingArea);

// One image box, the Consequence asked about it and the answer it must give.
struct StripCase {
  std::string name;
  Consequence consequence;
  INTERVAL x, v;
  bool expected;
};

// Test names and failure messages show the case by its name.
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

INTERVAL I(double a, double b) { return INTERVAL(a, b); }

// Several rows repeat a box one turn away, with x shifted by about 6.28: -0.5 becomes -6.79 to the
// left and 5.78 to the right. The box at -6.79 is accepted by 11 and rejected by 12, which shows
// that each member applies its own turn. The rows that reach a line have just one end of x there,
// as 2.266 in [2.2, 2.266], to check that a box that is not wholly on the right side is rejected.
const std::vector<StripCase> kStripCases = {
    // Statement 1.
    {"12: below P, right of P one turn on", PendulumConsequence12, I(-0.5, -0.4), I(-3.0, -2.9), true},
    {"11: the same image one turn to the left", PendulumConsequence11, I(-6.79, -6.68), I(-3.0, -2.9), true},
    {"12: the image one turn to the left", PendulumConsequence12, I(-6.79, -6.68), I(-3.0, -2.9), false},
    {"13: the image one turn to the right", PendulumConsequence13, I(5.78, 5.88), I(-3.0, -2.9), true},
    {"11: two turns on, above the line P-V and left of V", PendulumConsequence11, I(-6.79, -6.68), I(2.0, 2.1),
     false},
    {"12: right of D2 (H1 fails)", PendulumConsequence12, I(2.3, 2.4), I(-3.0, -2.9), false},
    {"12: reaching the line through D2 (H1 fails)", PendulumConsequence12, I(2.2, 2.266), I(-3.0, -2.9), false},
    {"12: above the line P-V, right of V one turn on (H5)", PendulumConsequence12, I(1.3, 1.4), I(5.0, 5.1), true},
    {"12: above the line P-V, left of V one turn on", PendulumConsequence12, I(1.0, 1.1), I(5.0, 5.1), false},
    {"12: left of P one turn on (H3 and H5 fail)", PendulumConsequence12, I(-4.5, -4.4), I(-3.0, -2.9), false},
    // Statement 2.
    {"22: above the line V-P, between B2 and V", PendulumConsequence22, I(5.0, 5.1), I(3.0, 3.1), true},
    {"21: the same one turn to the left", PendulumConsequence21, I(-1.29, -1.18), I(3.0, 3.1), true},
    {"23: the same one turn to the right", PendulumConsequence23, I(11.28, 11.38), I(3.0, 3.1), true},
    {"21: not moved (right of V at k = +1)", PendulumConsequence21, I(5.0, 5.1), I(3.0, 3.1), false},
    {"22: right of V and of P", PendulumConsequence22, I(8.0, 8.1), I(5.0, 5.1), false},
    {"22: below the line V-P", PendulumConsequence22, I(5.0, 5.1), I(-3.0, -2.9), false},
    {"22: between D2 and B2 (H2 fails)", PendulumConsequence22, I(2.5, 2.6), I(3.0, 3.1), false},
    {"22: left of D2 (H1 fails)", PendulumConsequence22, I(2.0, 2.1), I(3.0, 3.1), false},
    {"22: reaching the line through B2 (H2 fails)", PendulumConsequence22, I(3.197, 3.3), I(3.0, 3.1), false},
};

class StripTable : public ::testing::TestWithParam<StripCase> {};

// Each row calls just the one Consequence it names; the agreement between members is checked in
// MembersDifferByOneTurn.
TEST_P(StripTable, Verdict) {
  const StripCase& c = GetParam();
  SCOPED_TRACE(c.name);
  EXPECT_EQ(c.consequence(SearchingArea(c.x, c.v)), c.expected);
}

// Numbered for the same reason as any test name here: the row names hold spaces and colons, which
// a test name may not.
INSTANTIATE_TEST_SUITE_P(Cases, StripTable, ::testing::ValuesIn(kStripCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The failure message of the next test gives an index into this array: 0 to 2 belong to statement
// 1, 3 to 5 to statement 2.
const Consequence kAllSix[] = {PendulumConsequence11, PendulumConsequence12, PendulumConsequence13,
                               PendulumConsequence21, PendulumConsequence22, PendulumConsequence23};

// An image that may meet a quadrilateral of the strip after a move by 0, -1
// or +1 turns is never accepted; each row puts the image in one of them.
TEST(StripConsequences, ImageOnTheStripAtAnyMoveIsRejected) {
  struct Placement {
    std::string name;
    INTERVAL x, v;
  };
  // The moved rows shift a small box by the interval Pi2 and not by a rounded double, so interval
  // arithmetic carries the uncertainty of the turn into the box.
  const std::vector<Placement> placements = {
      {"in L", I(1.5, 1.51), I(-0.8, -0.79)},
      {"in L moved +1 turn", I(1.5, 1.51) + Pi2, I(-0.8, -0.79)},
      {"in L moved -1 turn", I(1.5, 1.51) - Pi2, I(-0.8, -0.79)},
      {"in C1", I(2.2, 2.21), I(-0.2, -0.19)},
      {"in M", I(2.61, 2.62), I(0.03, 0.04)},
      {"in C2 moved +1 turn", I(3.0, 3.01) + Pi2, I(0.4, 0.41)},
      {"in R moved -1 turn", I(3.8, 3.81) - Pi2, I(1.0, 1.01)},
      {"touching corner B of R", I(3.8, 3.9), I(1.258, 1.3)},
  };
  for (const Placement& p : placements) {
    // All six members must reject each placement, not just those of the statement the
    // quadrilateral belongs to.
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(kAllSix[i](SearchingArea(p.x, p.v))) << p.name << ", member " << i;
  }
}

// Moving the image one turn is the same as using the neighbouring member:
// 11 (k1 = +1) of x - 2 pi equals 12 (k1 = 0) of x, and 12 of x - 2 pi equals
// 13 of x. Here on a grid of boxes with margins far above the shift error.
TEST(StripConsequences, MembersDifferByOneTurn) {
  // A plain double, so the shifted boxes are off by a tiny rounding error. The test relies on no
  // grid box lying that close to a deciding line.
  const double turn = 6.283185307179586;
  int accepted = 0;
  // The steps give 30 values of x and 19 of v, so 570 boxes are compared in four pairs each.
  for (double x = -2.0; x < 9.0; x += 0.37) {
    for (double v = -4.0; v < 6.0; v += 0.53) {
      // The left box has its ends computed from x, so it is 0.05 wide like X up to rounding. For x
      // = -2 it starts near -8.283.
      const INTERVAL X(x, x + 0.05), V(v, v + 0.05), left(x - turn, x - turn + 0.05);
      EXPECT_EQ(PendulumConsequence11(SearchingArea(left, V)), PendulumConsequence12(SearchingArea(X, V)))
          << X << V;
      EXPECT_EQ(PendulumConsequence12(SearchingArea(left, V)), PendulumConsequence13(SearchingArea(X, V)))
          << X << V;
      EXPECT_EQ(PendulumConsequence21(SearchingArea(left, V)), PendulumConsequence22(SearchingArea(X, V)))
          << X << V;
      EXPECT_EQ(PendulumConsequence22(SearchingArea(left, V)), PendulumConsequence23(SearchingArea(X, V)))
          << X << V;
      // The two answers add as 0 or 1, so one box can count twice.
      accepted += PendulumConsequence12(SearchingArea(X, V)) + PendulumConsequence22(SearchingArea(X, V));
    }
  }
  // If every member rejected every box, all the equalities above would hold without showing
  // anything; this demands more than 10 acceptances.
  EXPECT_GT(accepted, 10);
}

}  // namespace
