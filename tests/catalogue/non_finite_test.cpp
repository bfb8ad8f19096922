// No Consequence accepts an image with a NaN or infinite bound, and
// Consequence 4 accepts no step record with one; every Condition holds on a
// box with one. Each image starts from one the Consequence accepts, so a
// false answer on its non-finite variants comes from the bound alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalogue/cond_cons.h"
#include "flow/solution.h"

namespace {

const double kInf = HUGE_VAL;
const double kNan = std::nan("");

INTERVAL I(double a, double b) { return INTERVAL(a, b); }
INTERVAL B(double lo, double hi) { return INTERVAL::FromBounds(lo, hi); }

// Each bound of the box in turn replaced by NaN, and by the infinity on its side.
std::vector<SearchingArea> Spoiled(const SearchingArea& s) {
  const INTERVAL x = s(1), v = s(2);
  return {SearchingArea(B(kNan, x.sup), v),  SearchingArea(B(x.inf, kNan), v), SearchingArea(x, B(kNan, v.sup)),
          SearchingArea(x, B(v.inf, kNan)),  SearchingArea(B(-kInf, x.sup), v), SearchingArea(B(x.inf, kInf), v),
          SearchingArea(x, B(-kInf, v.sup)), SearchingArea(x, B(v.inf, kInf)),  SearchingArea(B(kNan, kNan), v)};
}

struct AcceptedImage {
  const char* name;
  bool (*consequence)(SearchingArea);
  SearchingArea image;
};

void PrintTo(const AcceptedImage& c, std::ostream* os) { *os << c.name; }

const std::vector<AcceptedImage> kAccepted = {
    {"11", PendulumConsequence11, SearchingArea(I(-6.79, -6.68), I(-3.0, -2.9))},
    {"12", PendulumConsequence12, SearchingArea(I(-0.5, -0.4), I(-3.0, -2.9))},
    {"13", PendulumConsequence13, SearchingArea(I(5.78, 5.88), I(-3.0, -2.9))},
    {"21", PendulumConsequence21, SearchingArea(I(-1.29, -1.18), I(3.0, 3.1))},
    {"22", PendulumConsequence22, SearchingArea(I(5.0, 5.1), I(3.0, 3.1))},
    {"23", PendulumConsequence23, SearchingArea(I(11.28, 11.38), I(3.0, 3.1))},
    {"31", PendulumConsequence31, SearchingArea(I(-6.79, -6.68), I(-3.0, -2.9))},
    {"32", PendulumConsequence32, SearchingArea(I(-0.5, -0.4), I(-3.0, -2.9))},
    {"33", PendulumConsequence33, SearchingArea(I(5.78, 5.88), I(-3.0, -2.9))},
    {"4, off the strip", PendulumConsequence4, SearchingArea(I(-0.5, -0.4), I(-3.0, -2.9))},
    {"4, inside M on an empty step list", PendulumConsequence4, SearchingArea(I(2.61, 2.62), I(0.03, 0.04))},
};

class NonFiniteImage : public ::testing::TestWithParam<AcceptedImage> {
 protected:
  void SetUp() override { Solutions.clear(); }
  void TearDown() override { Solutions.clear(); }
};

TEST_P(NonFiniteImage, IsNeverAccepted) {
  const AcceptedImage& c = GetParam();
  ASSERT_TRUE(c.consequence(c.image)) << "the finite image must be accepted for the case to show anything";
  for (const SearchingArea& image : Spoiled(c.image)) EXPECT_FALSE(c.consequence(image)) << image;
}

INSTANTIATE_TEST_SUITE_P(Consequences, NonFiniteImage, ::testing::ValuesIn(kAccepted),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A record with a non-finite bound in the angle or the velocity rejects an
// image that needs the trajectory test, wherever it stands in the list.
TEST(NonFiniteStepRecord, RejectsTheTrajectory) {
  const SearchingArea insideM(I(2.61, 2.62), I(0.03, 0.04));
  const INTERVAL clearAngle = I(1.0, 1.2), clearVelocity = I(0.5, 0.6);
  const std::vector<std::pair<INTERVAL, INTERVAL>> spoiled = {
      {B(kNan, 1.2), clearVelocity}, {B(1.0, kNan), clearVelocity}, {clearAngle, B(kNan, 0.6)},
      {clearAngle, B(0.5, kNan)},    {B(-kInf, 1.2), clearVelocity}, {B(1.0, kInf), clearVelocity},
      {clearAngle, B(-kInf, 0.6)},   {clearAngle, B(0.5, kInf)},     {B(kNan, kNan), B(kNan, kNan)}};
  for (const auto& [angle, velocity] : spoiled) {
    for (int where = 0; where < 3; ++where) {
      Solutions.clear();
      for (int k = 0; k < 3; ++k) {
        const bool bad = (k == where);
        const SOLUTION::State tight = {INTERVAL(0.1 * (k + 1)), clearAngle, clearVelocity};
        const SOLUTION::State init = {I(0.1 * k, 0.1 * (k + 1)), bad ? angle : clearAngle,
                                      bad ? velocity : clearVelocity};
        Solutions.emplace_back(INTERVAL(0.1 * k), INTERVAL(0.1 * (k + 1)), tight, init);
      }
      EXPECT_FALSE(PendulumConsequence4(insideM)) << angle << " x " << velocity << " at record " << where;
      EXPECT_TRUE(Solutions.empty());
    }
  }
}

// May tests: a box far from the strip fails every Condition, and the same
// box with a non-finite bound satisfies every one.
TEST(NonFiniteBox, SatisfiesEveryCondition) {
  bool (*const conditions[])(SearchingArea) = {
      PendulumCondition11, PendulumCondition12, PendulumCondition13, PendulumCondition21, PendulumCondition22,
      PendulumCondition23, PendulumCondition31, PendulumCondition32, PendulumCondition33, PendulumCondition4};
  const SearchingArea far(I(-3.0, -2.0), I(-2.0, 2.0));
  for (auto* condition : conditions) {
    ASSERT_FALSE(condition(far));
    for (const SearchingArea& box : Spoiled(far)) EXPECT_TRUE(condition(box)) << box;
  }
}

}  // namespace
