// Consequences of statements 3 and 4.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalogue/cond_cons.h"
#include "catalogue/figures.h"
#include "flow/solution.h"

namespace {

INTERVAL I(double a, double b) { return INTERVAL(a, b); }
double Below(double v) { return std::nextafter(v, -1e300); }
double Above(double v) { return std::nextafter(v, 1e300); }

// ---------------------------------------------------------------- statement 3

struct CurveCase {
  std::string name;
  INTERVAL x, v;
  bool expected;  // verdict of Consequence 32 (k = 0)
};

// Test names and failure messages show the case by its name.
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

// Each false row is caught by a different one of the 13 tests.
const std::vector<CurveCase> kCurveCases = {
    {"below the strip", I(-0.5, -0.4), I(-3.0, -2.9), true},
    {"above the segment V-P", I(5.0, 5.1), I(1.0, 1.1), true},
    {"inside L, touching neither AB nor CD", I(1.5, 1.51), I(-0.8, -0.79), true},
    {"inside C1 across its side AD only", I(2.11, 2.13), I(-0.37, -0.35), true},
    {"across AB of L", I(1.48, 1.49), I(-0.6, -0.59), false},
    {"across CD of L", I(1.6, 1.61), I(-1.06, -1.04), false},
    {"across AB of C1", I(2.2, 2.21), I(-0.03, -0.01), false},
    {"across CD of M", I(2.77, 2.78), I(-0.12, -0.1), false},
    {"across AB of C2", I(2.8, 2.81), I(0.45, 0.47), false},
    {"across CD of R", I(3.9, 3.91), I(0.79, 0.8), false},
    {"across the segment V-P", I(4.98, 4.99), I(0.73, 0.75), false},
    {"across the segment V-P one turn on", I(-1.3032, -1.2932), I(0.73, 0.75), false},
    {"across the ray below P", I(2.4, 2.5), I(-3.0, -2.9), false},
    {"touching the ray below P at its start", I(2.466, 2.5), I(-0.516, -0.4), false},
    {"across the ray below P one turn on", I(-3.883, -3.783), I(-3.0, -2.9), false},
    {"across the ray above V", I(7.45, 7.55), I(3.0, 3.1), false},
    {"across the ray above V one turn on", I(1.1668, 1.2668), I(3.0, 3.1), false},
    {"across the ray above B2", I(3.15, 3.25), I(2.0, 2.1), false},
    {"across the ray below D2", I(2.2, 2.3), I(-3.0, -2.9), false},
    {"just above D2, inside the strip", I(2.2655, 2.2665), I(-0.5155, -0.515), true},
};

class CurveTable : public ::testing::TestWithParam<CurveCase> {};

// 31 (k = +1) on the image one turn to the left and 33 (k = -1) on the image
// one turn to the right give the verdict of 32; the shift by the double
// nearest 2 pi moves the image by far less than the rows' margins.
TEST_P(CurveTable, AllThreeMembers) {
  const CurveCase& c = GetParam();
  SCOPED_TRACE(c.name);
  const double turn = 6.283185307179586;
  EXPECT_EQ(PendulumConsequence32(SearchingArea(c.x, c.v)), c.expected);
  EXPECT_EQ(PendulumConsequence31(SearchingArea(c.x - turn, c.v)), c.expected);
  EXPECT_EQ(PendulumConsequence33(SearchingArea(c.x + turn, c.v)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CurveTable, ::testing::ValuesIn(kCurveCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Statement3, LeavesTheStepListAlone) {
  Solutions.clear();
  const SOLUTION::State s = {INTERVAL(0.0), INTERVAL(0.0), INTERVAL(0.0)};
  Solutions.emplace_back(INTERVAL(0.0), INTERVAL(1.0), s, s);
  PendulumConsequence31(SearchingArea(I(-0.5, -0.4), I(-3.0, -2.9)));
  PendulumConsequence32(SearchingArea(I(-0.5, -0.4), I(-3.0, -2.9)));
  PendulumConsequence33(SearchingArea(I(-0.5, -0.4), I(-3.0, -2.9)));
  EXPECT_EQ(Solutions.size(), 1u);
  Solutions.clear();
}

// ---------------------------------------------------------------- statement 4

// Fills the step list with records of the given (angle, velocity) a priori
// enclosures and leaves it empty afterwards.
class StepList : public ::testing::Test {
 protected:
  struct Step {
    INTERVAL angle, velocity;
  };
  void Fill(const std::vector<Step>& steps) {
    Solutions.clear();
    double t = 0.0;
    for (const Step& s : steps) {
      const SOLUTION::State tight = {INTERVAL(t + 0.1), s.angle, s.velocity};
      const SOLUTION::State init = {INTERVAL(t, t + 0.1), s.angle, s.velocity};
      Solutions.emplace_back(INTERVAL(t), INTERVAL(t + 0.1), tight, init);
      t += 0.1;
    }
  }
  void TearDown() override { Solutions.clear(); }

  // An image inside M, so that the verdict rests on the step list.
  static SearchingArea InsideM() { return SearchingArea(I(2.61, 2.62), I(0.03, 0.04)); }
  const Step kClear{INTERVAL(1.0, 1.2), INTERVAL(0.5, 0.6)};
};

struct RecordCase {
  std::string name;
  INTERVAL angle, velocity;
  bool violates;
};

// Test names and failure messages show the case by its name.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

const std::vector<RecordCase> kRecordCases = {
    {"away from every threshold", I(1.0, 1.2), I(0.5, 0.6), false},
    {"across angle 0, moving up", I(-0.1, 0.1), I(0.5, 0.6), true},
    {"across angle 0, moving down", I(-0.1, 0.1), I(-0.5, -0.1), false},
    {"angle ending at 0", I(-0.1, 0.0), I(0.5, 0.6), true},
    {"angle ending just below 0", I(-0.1, Below(0.0)), I(0.5, 0.6), false},
    {"angle starting at 0", I(0.0, 0.1), I(0.5, 0.6), true},
    {"angle starting just above 0", I(Above(0.0), 0.1), I(0.5, 0.6), false},
    {"at angle 0, velocity reaching 0", I(-0.1, 0.1), I(-0.5, 0.0), true},
    {"at angle 0, velocity just below 0", I(-0.1, 0.1), I(-0.5, Below(0.0)), false},
    {"angle down to -6.28", I(-6.28, -6.0), I(0.5, 0.6), false},
    {"angle just below -6.28", I(Below(-6.28), -6.0), I(0.5, 0.6), true},
    {"angle down to -6.3", I(-6.3, -6.0), I(0.5, 0.6), true},
    {"angle up to 12.56", I(12.0, 12.56), I(0.5, 0.6), false},
    {"angle just above 12.56", I(12.0, Above(12.56)), I(0.5, 0.6), true},
    {"angle up to 12.6", I(12.0, 12.6), I(0.5, 0.6), true},
    {"band: angle up to 6.28", I(6.0, 6.28), I(-0.5, 0.6), false},
    {"band: angle just above 6.28", I(6.0, Above(6.28)), I(-0.5, 0.6), true},
    {"band: angle from 6.29", I(6.29, 6.5), I(-0.5, 0.6), false},
    {"band: angle from just below 6.29", I(Below(6.29), 6.5), I(-0.5, 0.6), true},
    {"band: inside, velocity may be negative", I(6.285, 6.5), I(-0.5, 0.6), true},
    {"band: inside, velocity from 0", I(6.285, 6.5), I(0.0, 0.6), true},
    {"band: inside, velocity from just above 0", I(6.285, 6.5), I(Above(0.0), 0.6), false},
    {"band: reaching in, velocity positive", I(6.0, 6.285), I(0.1, 0.6), false},
};

class RecordTable : public StepList, public ::testing::WithParamInterface<RecordCase> {};

// The image inside M needs the trajectory test; so does the same image moved
// one turn to the right (inside M at k = -1).
TEST_P(RecordTable, SingleRecord) {
  const RecordCase& c = GetParam();
  SCOPED_TRACE(c.name);
  for (const SearchingArea& image : {InsideM(), SearchingArea(InsideM()(1) + Pi2, InsideM()(2))}) {
    Fill({{c.angle, c.velocity}});
    EXPECT_EQ(PendulumConsequence4(image), !c.violates);
    EXPECT_TRUE(Solutions.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordTable, ::testing::ValuesIn(kRecordCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(StepList, OneViolatingRecordAnywhereRejects) {
  const Step bad{I(-0.1, 0.1), I(0.5, 0.6)};
  for (size_t where = 0; where < 5; ++where) {
    std::vector<Step> steps(5, kClear);
    steps[where] = bad;
    Fill(steps);
    EXPECT_FALSE(PendulumConsequence4(InsideM())) << "violation at record " << where;
    EXPECT_TRUE(Solutions.empty());
  }
  Fill(std::vector<Step>(5, kClear));
  EXPECT_TRUE(PendulumConsequence4(InsideM()));
  EXPECT_TRUE(Solutions.empty());
}

TEST_F(StepList, EmptyListAccepts) {
  Fill({});
  EXPECT_TRUE(PendulumConsequence4(InsideM()));
}

// Images surely off L, M and R at every move are accepted whatever the list
// holds, and the list is emptied on this path too.
TEST_F(StepList, ImageOffTheStripIgnoresTheRecords) {
  const Step bad{I(-0.1, 0.1), I(0.5, 0.6)};
  const std::vector<SearchingArea> images = {
      SearchingArea(I(-0.5, -0.4), I(-3.0, -2.9)),
      SearchingArea(InsideM()(1) - 2.0 * Pi2, InsideM()(2)),  // two turns left: off at 0, -1, +1
      SearchingArea(I(2.2, 2.21), I(-0.2, -0.19)),            // in C1, which statement 4 does not test
  };
  for (const SearchingArea& image : images) {
    Fill({kClear, bad, kClear});
    EXPECT_TRUE(PendulumConsequence4(image)) << image;
    EXPECT_TRUE(Solutions.empty());
  }
}

// Each of L, M and R, at each of the three moves, sends the image to the
// trajectory test.
TEST_F(StepList, ImageOnLMOrRAtAnyMoveNeedsTheRecords) {
  const Step bad{I(-0.1, 0.1), I(0.5, 0.6)};
  const SearchingArea inside[] = {SearchingArea(I(1.5, 1.51), I(-0.8, -0.79)), InsideM(),
                                  SearchingArea(I(3.8, 3.81), I(1.0, 1.01))};
  for (const SearchingArea& base : inside) {
    for (int k : {0, -1, 1}) {
      const SearchingArea image(base(1) - static_cast<double>(k) * Pi2, base(2));
      Fill({kClear, bad});
      EXPECT_FALSE(PendulumConsequence4(image)) << image;
      Fill({kClear});
      EXPECT_TRUE(PendulumConsequence4(image)) << image;
    }
  }
}

}  // namespace
