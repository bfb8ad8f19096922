// Taylor coefficients of the pendulum solution and of its variational equation.
#include "check/flow/taylor_series.h"

#include <arb.h>
#include <gtest/gtest.h>

#include "check/flow/oscillator.h"
#include "check/flow/ranges.h"
#include "reference_data.h"

namespace check::flow {
namespace {

// The central differences divide by 2^-80 and so lose about 80 bits; the 112 left, near 2e-34,
// still fit under the 1e-30 bound tested there.
constexpr slong kPrec = 192;

// Owns the scratch balls of the tests. Each arb_t needs its init and clear, so a new member must
// be added to both the constructor and the destructor.
class SeriesTest : public ::testing::Test {
 protected:
  SeriesTest() : pendulum_(Restoring::kSine, kPrec) {
    arb_init(t_);
    arb_init(x_);
    arb_init(v_);
    arb_init(tmp_);
  }
  ~SeriesTest() override {
    arb_clear(t_);
    arb_clear(x_);
    arb_clear(v_);
    arb_clear(tmp_);
  }
  // Overwrites t_, x_ and v_ with zero-radius balls, since a double converts exactly. A test that
  // uses these members directly must set them after its last call here.
  void PointSeries(double t, double x, double v, slong order, bool gradient, Series& out) {
    arb_set_d(t_, t);
    arb_set_d(x_, x);
    arb_set_d(v_, v);
    SolutionSeries(pendulum_, t_, x_, v_, order, gradient, out, kPrec);
  }
  Oscillator pendulum_;
  arb_t t_, x_, v_, tmp_;
};

// Coefficients in t, times pi^i, are the coefficients in s = t/pi of the reference table.
TEST_F(SeriesTest, ValuesMatchTheReferenceCoefficients) {
  const auto rows = testing::LoadScaledCoefficients();
  // An empty table would skip the loop and pass without testing anything.
  ASSERT_GE(rows.size(), 80u);
  Series s;
  arb_t pi_power, ref;
  arb_init(pi_power);
  arb_init(ref);
  for (const auto& row : rows) {
    // Order row.i is enough, because only coefficient i is read.
    PointSeries(row.time, row.angle, row.velocity, row.i, false, s);
    arb_const_pi(pi_power, kPrec);
    // With t = pi s, the term c t^i becomes c pi^i s^i. For i = 0 the power is 1 and the start
    // value is compared unscaled.
    arb_pow_ui(pi_power, pi_power, static_cast<ulong>(row.i), kPrec);
    const std::string* refs[] = {&row.angle_coefficient, &row.velocity_coefficient};
    for (int c = 0; c < kDim; ++c) {
      arb_mul(tmp_, s.coefficient(c, row.i), pi_power, kPrec);
      testing::ReferenceBall(ref, *refs[c], kPrec);
      // Two balls that hold the same true coefficient must meet. Overlap alone would also pass for
      // a very wide ball, so the radius check below is part of the test.
      EXPECT_TRUE(arb_overlaps(tmp_, ref))
          << "t=" << row.time << " start (" << row.angle << ", " << row.velocity << ") i=" << row.i
          << " component " << c << ": " << arb_get_str(tmp_, 35, 0) << " vs " << *refs[c];
      EXPECT_LT(mag_get_d(arb_radref(tmp_)), 1e-40);
    }
  }
  arb_clear(pi_power);
  arb_clear(ref);
}

// The gradient coefficients equal central differences of the value coefficients (step 2^-80,
// error of order 2^-160 times the third derivative).
TEST_F(SeriesTest, GradientsMatchCentralDifferences) {
  struct Case {
    double t, x, v;
  };
  const Case cases[] = {{0.0, 2.4, -0.2}, {1.25, -3.0, 0.75}, {4.0, 0.5, 1.8}};
  constexpr slong kOrder = 24;
  Series s, plus, minus;
  arb_t eps, shifted, diff;
  arb_init(eps);
  arb_init(shifted);
  arb_init(diff);
  arb_one(eps);
  arb_mul_2exp_si(eps, eps, -80);
  for (const Case& k : cases) {
    PointSeries(k.t, k.x, k.v, kOrder, true, s);
    for (int z = 0; z < kDim; ++z) {
      arb_set_d(t_, k.t);
      arb_set_d(x_, k.x);
      arb_set_d(v_, k.v);
      arb_add(shifted, z == 0 ? x_ : v_, eps, kPrec);
      // Only component z is shifted; the time and the other component keep their balls, so the
      // difference is a partial derivative.
      SolutionSeries(pendulum_, t_, z == 0 ? shifted : x_, z == 1 ? shifted : v_, kOrder, false,
                     plus, kPrec);
      arb_sub(shifted, z == 0 ? x_ : v_, eps, kPrec);
      SolutionSeries(pendulum_, t_, z == 0 ? shifted : x_, z == 1 ? shifted : v_, kOrder, false,
                     minus, kPrec);
      for (int c = 0; c < kDim; ++c) {
        for (slong i = 0; i <= kOrder; ++i) {
          arb_sub(diff, plus.coefficient(c, i), minus.coefficient(c, i), kPrec);
          arb_div(diff, diff, eps, kPrec);
          // Dividing by eps and then halving gives the division by 2 eps; the halving is exact in
          // binary.
          arb_mul_2exp_si(diff, diff, -1);
          arb_sub(diff, diff, s.gradient(c, z, i), kPrec);
          EXPECT_LT(MagnitudeBound(diff), 1e-30)
              << "t=" << k.t << " component " << c << " direction " << z << " i=" << i;
        }
      }
    }
  }
  arb_clear(eps);
  arb_clear(shifted);
  arb_clear(diff);
}

// Over a box (and a time ball), values and gradients enclose those at every point of it.
TEST_F(SeriesTest, BoxSeriesEnclosePointSeries) {
  constexpr slong kOrder = 20;
  // kR stands for the radius 2^-10 = 0.000977 and is used only in the width check at the end.
  constexpr double kT = 2.0, kX = 1.0, kV = -0.5, kR = 1e-3;
  Series box, point;
  arb_t tb, xb, vb;
  arb_init(tb);
  arb_init(xb);
  arb_init(vb);
  arb_set_d(tb, kT);
  arb_add_error_2exp_si(tb, -12);
  arb_set_d(xb, kX);
  arb_add_error_2exp_si(xb, -10);  // radius ~ 1e-3
  arb_set_d(vb, kV);
  arb_add_error_2exp_si(vb, -10);
  SolutionSeries(pendulum_, tb, xb, vb, kOrder, true, box, kPrec);
  // Offsets of -1 and 1 land exactly on the ends of the balls, as 2^-10 and 2^-12 add to these
  // centres without rounding. The three loops try 125 points, with 0 as the centre.
  const double offsets[] = {-1, -0.3, 0, 0.7, 1};
  for (double ot : offsets) {
    for (double ox : offsets) {
      for (double ov : offsets) {
        PointSeries(kT + ot * 0x1p-12, kX + ox * 0x1p-10, kV + ov * 0x1p-10, kOrder, true, point);
        for (int c = 0; c < kDim; ++c) {
          for (slong i = 0; i <= kOrder; ++i) {
            EXPECT_TRUE(arb_contains(box.coefficient(c, i), point.coefficient(c, i)))
                << c << " " << i;
            for (int z = 0; z < kDim; ++z) {
              EXPECT_TRUE(arb_contains(box.gradient(c, z, i), point.gradient(c, z, i)))
                  << c << z << i;
            }
          }
        }
      }
    }
  }
  // Not vacuous: the enclosures are narrow.
  EXPECT_LT(mag_get_d(arb_radref(box.coefficient(1, 1))), 10 * kR);
  arb_clear(tb);
  arb_clear(xb);
  arb_clear(vb);
}

}  // namespace
}  // namespace check::flow
