// The pendulum right-hand side and problem data.
#include <gtest/gtest.h>

#include "flow/pendulum.h"
#include "tests/flow/support/mp_real.h"

namespace {

// An enclosure of pi / 2 by MPFR's directed roundings.
INTERVAL HalfPi() {
  mpfr_t p;
  // At 53 bits the MPFR value has the precision of a double, so converting it is exact, and so is
  // halving it. Only the directed rounding of pi itself moves the bounds.
  mpfr_init2(p, 53);
  mpfr_const_pi(p, MPFR_RNDD);
  const double lo = mpfr_get_d(p, MPFR_RNDD) / 2;
  mpfr_const_pi(p, MPFR_RNDU);
  const double hi = mpfr_get_d(p, MPFR_RNDU) / 2;
  mpfr_clear(p);
  return INTERVAL(lo, hi);
}

// With all components zero the third derivative is (-sin 0 - 0 + cos 0) pi = pi. Doubles near pi
// are about 4.4e-16 apart, so the limit 1e-15 leaves the enclosures at most two such gaps wide.
TEST(PendulumRightHandSide, ZeroStateGivesPiZeroPi) {
  const INTERVAL y[3] = {INTERVAL(0.0), INTERVAL(0.0), INTERVAL(0.0)};
  INTERVAL yp[3];
  PendulumTemplate<INTERVAL>(yp, y);
  const Real pi = Real::Pi();
  EXPECT_TRUE(Encloses(yp[0], pi));
  EXPECT_EQ(yp[1].inf, 0.0);
  EXPECT_EQ(yp[1].sup, 0.0);
  EXPECT_TRUE(Encloses(yp[2], pi));
  EXPECT_LT(Diam(yp[0]), 1e-15);
  EXPECT_LT(Diam(yp[2]), 1e-15);
}

// The angle is an interval because pi / 2 is no double: a point angle would not have to give a
// result that holds zero.
TEST(PendulumRightHandSide, AngleHalfPiGivesVelocityDerivativeAroundZero) {
  const INTERVAL y[3] = {INTERVAL(0.0), HalfPi(), INTERVAL(0.0)};
  INTERVAL yp[3];
  PendulumTemplate<INTERVAL>(yp, y);
  // -sin(pi/2) + cos 0 = 0.
  EXPECT_LE(yp[2].inf, 0.0);
  EXPECT_GE(yp[2].sup, 0.0);
  EXPECT_LT(Diam(yp[2]), 1e-14);
}

// Interval states: the result encloses the exact right-hand side at points
// of the state (the box corners), computed in high precision.
TEST(PendulumRightHandSide, EnclosesTheExactValueOverBoxes) {
  struct Case {
    double y1, y2, y3, r;
  };
  // The radius 0 makes the first box a point; the last one, 1e-9 +- 0.5, has angles of both signs.
  const Case cases[] = {{0.0, 2.4, -0.2, 0.0}, {1.3, -3.0, 0.75, 1e-3}, {6.0, 4.5, -1.5, 0.1}, {0.2, 1e-9, 2.0, 0.5}};
  // The quotient is formed in high precision because the double 0.1 is not exactly 1/10, and the
  // damping term is checked against the true fraction.
  const Real pi = Real::Pi(), tenth = Real(1.0) / Real(10.0);
  for (const Case& c : cases) {
    const INTERVAL y[3] = {INTERVAL(c.y1 - c.r, c.y1 + c.r), INTERVAL(c.y2 - c.r, c.y2 + c.r),
                           INTERVAL(c.y3 - c.r, c.y3 + c.r)};
    INTERVAL yp[3];
    PendulumTemplate<INTERVAL>(yp, y);
    for (double s1 : {-1.0, 1.0})
      for (double s2 : {-1.0, 1.0})
        for (double s3 : {-1.0, 1.0}) {
          // A product with +-1 is exact, so these sums round just as the interval bounds above do
          // and each corner lies exactly on the box's ends.
          const Real y1(c.y1 + s1 * c.r), y2(c.y2 + s2 * c.r), y3(c.y3 + s3 * c.r);
          EXPECT_TRUE(Encloses(yp[0], pi));
          EXPECT_TRUE(Encloses(yp[1], y3 * pi)) << c.y2;
          EXPECT_TRUE(Encloses(yp[2], ((-Sin(y2) - tenth * y3) + Cos(y1)) * pi)) << c.y2;
        }
  }
}

struct ParamCase {
  const char* name;
  std::vector<int> params;  // LoadProblemParam calls in order
  double t0, tend;
};

// Test names and failure messages show the case by its name.
void PrintTo(const ParamCase& c, std::ostream* os) { *os << c.name; }

class PendulumProblemData : public ::testing::TestWithParam<ParamCase> {};

TEST_P(PendulumProblemData, TimesTolerancesAndInitialCondition) {
  Pendulum ode;
  EXPECT_EQ(ode.atol, 1e-12);  // platform defaults before any load
  EXPECT_EQ(ode.rtol, 1e-12);
  // These times differ from those that loads 1 and 2 set, so a load that leaves the times alone
  // shows: {0} must end with 7 and 9, {1, 3} with 0 and 2.
  ode.SetT0(7.0);
  ode.SetTend(9.0);
  // Set before the loads, since the initial condition checked below must carry these bounds behind
  // a zero time. They are binary fractions, so exact comparison works.
  SetY(INTERVAL(0.25, 0.5), INTERVAL(-1.0, 2.0));
  for (int p : GetParam().params) {
    ode.atol = ode.rtol = 5.0;  // whatever was set before, every load resets them
    ode.LoadProblemParam(p);
    EXPECT_EQ(ode.atol, 1e-14);
    EXPECT_EQ(ode.rtol, 0.0);
  }
  EXPECT_EQ(ode.GetT0(), GetParam().t0);
  EXPECT_EQ(ode.GetTend(), GetParam().tend);
  const INTERVAL_VECTOR& y0 = ode.GetInitCond();
  ASSERT_EQ(Dimension(y0), 3);
  EXPECT_EQ(y0(1).inf, 0.0);
  EXPECT_EQ(y0(1).sup, 0.0);
  EXPECT_EQ(y0(2).inf, 0.25);
  EXPECT_EQ(y0(2).sup, 0.5);
  EXPECT_EQ(y0(3).inf, -1.0);
  EXPECT_EQ(y0(3).sup, 2.0);
  EXPECT_EQ(ode.GetSize(), 3);
  EXPECT_EQ(ode.GetName(), "Pendulum System");
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, PendulumProblemData,
    ::testing::Values(ParamCase{"Forward", {1}, 0.0, 2.0}, ParamCase{"Backward", {2}, 0.0, -2.0},
                      ParamCase{"BackwardThenForward", {2, 1}, 0.0, 2.0},
                      ParamCase{"ForwardThenBackward", {1, 2}, 0.0, -2.0},
                      ParamCase{"OtherParamKeepsTimes", {1, 3}, 0.0, 2.0},
                      ParamCase{"OtherParamAlone", {0}, 7.0, 9.0}),
    [](const ::testing::TestParamInfo<ParamCase>& info) { return info.param.name; });

}  // namespace
