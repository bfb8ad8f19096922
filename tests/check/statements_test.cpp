// The Conditions and Consequences of the ten statements on boxes whose
// answers are known from the figures.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "check/conditions.h"
#include "check/consequences.h"
#include "check/figures.h"

namespace check {
namespace {

using S = Statement;

ExactBox B(double x_lo, double x_hi, double y_lo, double y_hi) { return ExactBoxOf(x_lo, x_hi, y_lo, y_hi); }

TEST(Conditions, FarBoxStripBoxAndStartingBox) {
  const DoubleBox start = StartingBox();
  for (Statement s : kAllStatements) {
    EXPECT_FALSE(ConditionMayHold(s, B(-3.0, -2.0, -2.0, 2.0))) << NameOf(s);
    EXPECT_TRUE(ConditionMayHold(s, B(0.5, 5.0, -2.0, 2.0))) << NameOf(s);
    EXPECT_TRUE(ConditionMayHold(s, B(start.x_lo, start.x_hi, start.y_lo, start.y_hi))) << NameOf(s);
  }
}

TEST(Conditions, SmallBoxesNearTheSides) {
  struct Case {
    ExactBox box;
    std::vector<S> holds;  // every other statement's Condition must fail
  };
  const double d2x = 2.266, d2y = -0.516;
  const std::vector<Case> cases = {
      // Around the middle of side BC of L (A2 to D2); inside C1 and L only.
      {B(2.1, 2.14, -0.38, -0.34), {S::Cond11, S::Cond31, S::Cond4}},
      // Touching the corner D2 of L (and of C1) from the right.
      {B(d2x, 2.3, -0.6, d2y), {S::Cond11, S::Cond31, S::Cond4}},
      // One ulp further right: only C1, which no Condition names.
      {B(std::nextafter(d2x, 3.0), 2.3, -0.6, d2y), {}},
      // Around the middle of side AD of M (A3 to D3).
      {B(2.59, 2.61, 0.01, 0.03), {S::Cond12, S::Cond32, S::Cond4}},
      // Across side AD of L (A to D).
      {B(1.05, 1.1, -1.2, -1.1), {S::Cond21, S::Cond31, S::Cond4}},
      // Inside R, away from its sides.
      {B(3.6, 3.7, 0.8, 0.9), {S::Cond33, S::Cond4}},
      // Across side BC of R (B to C).
      {B(4.1, 4.2, 1.2, 1.25), {S::Cond23, S::Cond33, S::Cond4}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    for (Statement s : kAllStatements) {
      const bool expected =
          std::find(cases[i].holds.begin(), cases[i].holds.end(), s) != cases[i].holds.end();
      EXPECT_EQ(ConditionMayHold(s, cases[i].box), expected) << "case " << i << " " << NameOf(s);
    }
  }
}

TEST(Conditions, Cond4IsTheUnionOfStatementThree) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> x(0, 6.28), y(-2, 2), w(0, 0.5);
  for (int i = 0; i < 2000; ++i) {
    const double x0 = x(random), y0 = y(random);
    const ExactBox box = B(x0, x0 + w(random), y0, y0 + w(random));
    EXPECT_EQ(ConditionMayHold(S::Cond4, box), ConditionMayHold(S::Cond31, box) ||
                                                   ConditionMayHold(S::Cond32, box) ||
                                                   ConditionMayHold(S::Cond33, box));
  }
}

struct ImageCase {
  S statement;
  double x_lo, x_hi, y_lo, y_hi;
  bool holds;
};

TEST(Consequences, StatementsOneAndTwo) {
  const double tp = 6.283185307179586;
  const std::vector<ImageCase> cases = {
      {S::Cond12, -0.5, -0.4, -3.0, -2.9, true},
      {S::Cond11, -6.79, -6.68, -3.0, -2.9, true},
      {S::Cond12, -6.79, -6.68, -3.0, -2.9, false},
      {S::Cond13, 5.78, 5.88, -3.0, -2.9, true},
      {S::Cond11, -6.79, -6.68, 2.0, 2.1, false},  // above the line P-V and left of V
      {S::Cond22, 5.0, 5.1, 3.0, 3.1, true},
      {S::Cond21, -1.29, -1.18, 3.0, 3.1, true},
      {S::Cond23, 11.28, 11.38, 3.0, 3.1, true},
      {S::Cond22, 8.0, 8.1, 5.0, 5.1, false},  // right of V, not left of P
      {S::Cond12, 2.3, 2.4, -3.0, -2.9, false},  // not left of D2
  };
  for (const ImageCase& c : cases) {
    EXPECT_EQ(ConsequenceHolds(c.statement, B(c.x_lo, c.x_hi, c.y_lo, c.y_hi), {}).holds, c.holds)
        << NameOf(c.statement) << " [" << c.x_lo << ", " << c.x_hi << "]";
  }
  // An image in L, unmoved or moved by a turn either way, fails every member.
  for (S s : {S::Cond11, S::Cond12, S::Cond13, S::Cond21, S::Cond22, S::Cond23}) {
    for (double shift : {0.0, tp, -tp}) {
      const Verdict v = ConsequenceHolds(s, B(1.5 + shift, 1.51 + shift, -0.8, -0.79), {});
      EXPECT_FALSE(v.holds) << NameOf(s) << " shift " << shift;
      EXPECT_NE(v.why.find("may meet L"), std::string::npos) << v.why;
    }
  }
}

TEST(Consequences, StatementThree) {
  const std::vector<ImageCase> cases = {
      {S::Cond32, -0.5, -0.4, -3.0, -2.9, true},
      {S::Cond32, 2.4, 2.5, -3.0, -2.9, false},  // meets the ray below P
      {S::Cond32, 5.0, 5.1, 1.0, 1.1, true},     // above the segment V-P
      {S::Cond32, 1.5, 1.51, -0.8, -0.79, true},  // inside L, clear of sides AB and CD
      {S::Cond31, -3.883, -3.783, -3.0, -2.9, false},
      {S::Cond33, 8.683, 8.783, -3.0, -2.9, false},
      {S::Cond32, 5.0, 5.1, 0.8, 0.9, false},    // meets the segment V-P
      {S::Cond32, 7.4, 7.6, 2.5, 2.6, false},    // meets the ray above V
      {S::Cond32, 3.1, 3.3, 2.0, 2.1, false},    // meets the ray above B2
      {S::Cond32, 2.2, 2.3, -3.0, -2.9, false},  // meets the ray below D2
      {S::Cond32, 1.5, 1.6, -1.2, -1.0, false},  // meets side CD of L
  };
  for (const ImageCase& c : cases) {
    const Verdict v = ConsequenceHolds(c.statement, B(c.x_lo, c.x_hi, c.y_lo, c.y_hi), {});
    EXPECT_EQ(v.holds, c.holds) << NameOf(c.statement) << " [" << c.x_lo << ", " << c.x_hi << "] " << v.why;
  }
}

TrajectoryPiece Piece(double t0, double t1, double a0, double a1, double w0, double w1) {
  return TrajectoryPiece{{t0, t1}, {a0, a1}, {w0, w1}};
}

constexpr double kPastTwoPi = 6.283185307179587;  // the double just above 2*pi

TEST(Consequences, StatementFourTrajectoryBounds) {
  struct Case {
    double a0, a1, w0, w1;
    bool clear;
  };
  const std::vector<Case> cases = {
      {1.0, 1.2, 0.5, 0.6, true},     {-0.1, 0.1, 0.5, 0.6, false}, {-0.1, 0.1, -0.5, -0.1, true},
      {-0.1, 0.0, 0.5, 0.6, false},   {0.0, 0.1, 0.5, 0.6, false},  {-0.1, 0.1, -0.5, 0.0, false},
      {-6.28, -6.0, 0.5, 0.6, true},  {-6.3, -6.0, 0.5, 0.6, false}, {12.0, 12.56, 0.5, 0.6, true},
      {12.0, 12.6, 0.5, 0.6, false},  {6.0, 6.28, -0.5, 0.6, true},  {6.29, 6.5, -0.5, 0.6, true},
      {6.285, 6.5, -0.5, 0.6, false}, {6.285, 6.5, 0.0, 0.6, false}, {6.0, 6.285, 0.1, 0.6, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrajectoryStaysClear({Piece(0, kPastTwoPi, c.a0, c.a1, c.w0, c.w1)}).holds, c.clear)
        << "angle [" << c.a0 << ", " << c.a1 << "] velocity [" << c.w0 << ", " << c.w1 << "]";
  }
  // A violating piece anywhere in the list counts.
  const TrajectoryPiece good = Piece(0, 2, 1.0, 1.2, 0.5, 0.6);
  const TrajectoryPiece bad = Piece(2, 4, -0.1, 0.1, 0.5, 0.6);
  const TrajectoryPiece end = Piece(4, kPastTwoPi, 1.0, 1.2, 0.5, 0.6);
  EXPECT_TRUE(TrajectoryStaysClear({good, Piece(2, 4, 1.0, 1.2, 0.5, 0.6), end}).holds);
  EXPECT_FALSE(TrajectoryStaysClear({Piece(0, 2, -0.1, 0.1, 0.5, 0.6), Piece(2, 4, 1, 1.2, 0.5, 0.6), end}).holds);
  EXPECT_FALSE(TrajectoryStaysClear({good, bad, end}).holds);
  EXPECT_FALSE(TrajectoryStaysClear({good, Piece(2, 4, 1, 1.2, 0.5, 0.6), Piece(4, kPastTwoPi, -0.1, 0.1, 0.5, 0.6)}).holds);
}

TEST(Consequences, StatementFourTrajectoryMustCoverThePeriod) {
  const auto clear = [](double t0, double t1) { return Piece(t0, t1, 1.0, 1.2, 0.5, 0.6); };
  struct Case {
    std::vector<TrajectoryPiece> steps;
    bool covered;
  };
  const std::vector<Case> cases = {
      {{}, false},
      {{clear(0, kPastTwoPi)}, true},
      {{clear(0, 6.283185307179586)}, false},  // the double nearest 2*pi lies below it
      {{clear(1e-9, kPastTwoPi)}, false},       // starts after 0
      {{clear(0, 3), clear(3, kPastTwoPi)}, true},
      {{clear(0, 3), clear(3.5, kPastTwoPi)}, false},  // a gap in time
      {{clear(0, 4), clear(3, kPastTwoPi)}, true},     // overlapping pieces
      {{clear(0, 4), clear(1, 2), clear(4, kPastTwoPi)}, true},
      {{clear(0, 3), Piece(3, 2, 1.0, 1.2, 0.5, 0.6), clear(3, kPastTwoPi)}, false},  // malformed time
      {{clear(0, 3), Piece(3, 4, NAN, 1.2, 0.5, 0.6), clear(4, kPastTwoPi)}, false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(TrajectoryStaysClear(cases[i].steps).holds, cases[i].covered) << "case " << i;
  }
}

TEST(Consequences, StatementFourImageOrTrajectory) {
  const double tp = 6.283185307179586;
  const std::vector<TrajectoryPiece> clear = {Piece(0, kPastTwoPi, 1.0, 1.2, 0.5, 0.6)};
  const std::vector<TrajectoryPiece> crossing = {Piece(0, kPastTwoPi, -0.1, 0.1, 0.5, 0.6)};
  const std::vector<TrajectoryPiece> backwards = {Piece(0, kPastTwoPi, -0.1, 0.1, -0.5, -0.1)};
  // Away from L, M and R: true whatever the trajectory.
  EXPECT_TRUE(ConsequenceHolds(S::Cond4, B(-0.5, -0.4, -3.0, -2.9), crossing).holds);
  EXPECT_TRUE(ConsequenceHolds(S::Cond4, B(-0.5, -0.4, -3.0, -2.9), {}).holds);
  // Inside M, unmoved or moved by a turn: the trajectory decides.
  for (double shift : {0.0, tp, -tp}) {
    const ExactBox in_m = B(2.61 + shift, 2.62 + shift, 0.03, 0.04);
    EXPECT_TRUE(ConsequenceHolds(S::Cond4, in_m, clear).holds) << shift;
    EXPECT_FALSE(ConsequenceHolds(S::Cond4, in_m, crossing).holds) << shift;
    EXPECT_TRUE(ConsequenceHolds(S::Cond4, in_m, backwards).holds) << shift;
    EXPECT_FALSE(ConsequenceHolds(S::Cond4, in_m, {}).holds) << shift;
  }
  // Two turns away from M is away from every moved copy.
  EXPECT_TRUE(ConsequenceHolds(S::Cond4, B(2.61 - 2 * tp, 2.62 - 2 * tp, 0.03, 0.04), crossing).holds);
}

}  // namespace
}  // namespace check
