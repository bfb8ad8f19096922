// Bit-exact checks that directed rounding really happens in the optimised
// build, and that the caller's rounding mode survives every operation.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "interval/interval.h"

namespace {

const double kTiny = std::ldexp(1.0, -54);  // half an ulp of 1 below

struct ModeCase {
  const char* name;
  int mode;
};

class RoundingUnderCallerMode : public ::testing::TestWithParam<ModeCase> {
 protected:
  void SetUp() override { ASSERT_EQ(std::fesetround(GetParam().mode), 0); }
  void TearDown() override { std::fesetround(FE_TONEAREST); }
};

TEST_P(RoundingUnderCallerMode, SumOfOneAndTinyIsStrictlyOutward) {
  volatile double one = 1.0, tiny = kTiny;
  const INTERVAL s = INTERVAL(one) + INTERVAL(tiny);
  EXPECT_EQ(s.inf, 1.0);
  EXPECT_EQ(s.sup, std::nextafter(1.0, 2.0));
  const INTERVAL d = INTERVAL(one) - INTERVAL(tiny);
  EXPECT_EQ(d.inf, std::nextafter(1.0, 0.0));
  EXPECT_EQ(d.sup, 1.0);
  EXPECT_EQ(std::fegetround(), GetParam().mode);
}

TEST_P(RoundingUnderCallerMode, ProductAndQuotientAreOutward) {
  volatile double third = 0.3333333333333333;
  const INTERVAL p = INTERVAL(third) * 3.0;
  EXPECT_LE(p.inf, 1.0);
  EXPECT_GE(p.sup, 1.0);
  EXPECT_LT(p.inf, p.sup);
  const INTERVAL q = INTERVAL(1.0) / 10.0;
  EXPECT_LT(q.inf, q.sup);
  EXPECT_EQ(std::nextafter(q.inf, 1.0), q.sup);
  EXPECT_EQ(std::fegetround(), GetParam().mode);
}

TEST_P(RoundingUnderCallerMode, ExactResultsStayPoints) {
  const INTERVAL s = INTERVAL(-0.516) - 1.0;
  EXPECT_EQ(s.inf, s.sup);
  const INTERVAL z = INTERVAL(0.0) * INTERVAL(3.0, 4.0);
  EXPECT_EQ(z.inf, 0.0);
  EXPECT_EQ(z.sup, 0.0);
  EXPECT_FALSE(std::signbit(z.inf));
  EXPECT_EQ(std::fegetround(), GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(AllModes, RoundingUnderCallerMode,
                         ::testing::Values(ModeCase{"nearest", FE_TONEAREST}, ModeCase{"upward", FE_UPWARD},
                                           ModeCase{"downward", FE_DOWNWARD},
                                           ModeCase{"towardzero", FE_TOWARDZERO}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
