// Parameters carried as state components of zero derivative: the
// five-dimensional solver on decays y' = -p y with p a component, against the
// exact ranges from MPFR; and the derivative series of the pendulum with its
// parameters as components (the parameter columns and the second derivatives
// in the parameters) against differences of high-precision series.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flow/pendulum.h"
#include "flow/solver_parts.h"
#include "flow/taylor_expansion.h"
#include "flow/vode_solver.h"
#include "tests/flow/support/hp_pendulum.h"

namespace {

// y1' = 1 (the time), y2' = -(p y2), y3' = -(q (t y3)), p' = q' = 0, with
// p = y4, q = y5: y2(T) = y2(0) exp(-p T), y3(T) = y3(0) exp(-q T^2 / 2) from
// t(0) = 0. Products with a constant parameter on either side and one with
// the time, which is affine but not constant.
template <class T>
void DecayTemplate(T* yp, const T* y) {
  const INTERVAL minus_one(-1.0);
  const T zero = T(INTERVAL(0.0));
  yp[0] = T(INTERVAL(1.0));
  yp[1] = minus_one * (y[1] * y[3]);
  yp[2] = minus_one * (y[4] * (y[0] * y[2]));
  yp[3] = zero;
  yp[4] = zero;
}

// The five-dimensional solver with its parts, as the flow map assembles it.
struct DecaySolver {
  DecaySolver() { VnodeInit(); }
  ODE_NUMERIC ode{kParamStateDim, DecayTemplate<INTERVAL>, "decay"};
  TaylorDataReprN<kParamStateDim> data{kParamStateDim, [](auto* yp, const auto* y) { DecayTemplate(yp, y); }};
  CONST_ORDER order{17};
  VAR_STEP_CTRL step;
  HOE hoe{TAYLOR_CTRL::GetMaxOrder()};
  IHO iho{8, 8};
  VodeSolverN<kParamStateDim> solver{&ode, &data, &order, &step, &hoe, &iho};

  // The enclosure of (t, y2, y3) at tend from the box of (y2, y3, p, q).
  INTERVAL_VECTOR Integrate(const INTERVAL (&start)[4], double tend) {
    INTERVAL_VECTOR y0(kParamStateDim);
    y0(1) = INTERVAL(0.0);
    for (int i = 0; i < 4; ++i) y0(i + 2) = start[i];
    ode.SetInitCond(y0);
    ode.SetT0(0.0);
    ode.SetTend(tend);
    ode.atol = 1e-14;
    solver.GetFlags().VerboseOutput = false;
    testing::internal::CaptureStdout();
    solver.IntegrateTo(tend, false);
    testing::internal::GetCapturedStdout();
    return ode.GetSolution()->GetTightEncl();
  }
};

// The exact range of y0 exp(-k s) over y0 in [y_lo, y_hi] > 0, k in [k_lo,
// k_hi]: [y_lo exp(-k_hi s), y_hi exp(-k_lo s)] (s > 0).
std::array<Real, 2> DecayRange(const INTERVAL& y, const INTERVAL& k, const Real& s) {
  return {Real(y.inf) * Exp(-(Real(k.sup) * s)), Real(y.sup) * Exp(-(Real(k.inf) * s))};
}

// The image encloses the exact range and is tight: its width at most
// kSlack times the range's, plus rounding.
TEST(ParameterState, DecayImagesEncloseTheExactRangeTightly) {
  constexpr double kSlack = 1.05;
  struct Case {
    double y, dy, p, dp, tend;
  };
  const Case cases[] = {{1.0, 1e-3, 0.5, 1e-3, 2.0}, {2.0, 1e-6, 1.5, 1e-2, 1.0},
                        {0.5, 1e-2, 0.3, 0.0, 3.0},  {1.0, 0.0, 0.8, 1e-4, 2.0},
                        {1.0, 0.0, 0.0, 0.0, 2.0}};
  DecaySolver d;
  for (const Case& k : cases) {
    const INTERVAL y(k.y - k.dy, k.y + k.dy), p(k.p - k.dp, k.p + k.dp);
    const INTERVAL start[4] = {y, y, p, p};
    const INTERVAL_VECTOR end = d.Integrate(start, k.tend);
    const std::string what = "y " + std::to_string(k.y) + " +- " + std::to_string(k.dy) + ", p " +
                             std::to_string(k.p) + " +- " + std::to_string(k.dp) + " to " + std::to_string(k.tend);
    ASSERT_EQ(d.ode.GetSolution()->GetTcur().inf, k.tend) << what;
    const Real tend(k.tend);
    const Real half_square = Real(0.5) * tend * tend;
    const std::array<Real, 2> ranges[2] = {DecayRange(y, p, tend), DecayRange(y, p, half_square)};
    for (int c = 0; c < 2; ++c) {
      const INTERVAL& x = end(c + 2);
      EXPECT_TRUE(Encloses(x, ranges[c][0])) << what << " y" << c + 2 << ": " << x << " misses the lower end";
      EXPECT_TRUE(Encloses(x, ranges[c][1])) << what << " y" << c + 2 << ": " << x << " misses the upper end";
      const double exact = (ranges[c][1] - ranges[c][0]).ToDouble();
      EXPECT_LE(Diam(x), kSlack * exact + 1e-13) << what << " y" << c + 2 << ": " << x << ", exact width " << exact;
    }
  }
}

// d(y_c)_i / dz_k and d^2(y_c)_i / dz_k dz_l of the pendulum's Taylor
// coefficients, z = (t, x, v, c, A), by differences of the high-precision
// series with the parameters; step e, so that the differences' errors
// (e^2 times higher derivatives, 1e-77 / e^2 from rounding) stay far below
// kSlack.
constexpr int kOrder = 8;
constexpr double kSlack = 1e-25;
using HpZ = std::array<Real, 5>;

std::vector<HpState> Series(const HpZ& z) {
  return HpTaylorCoefficients({z[0], z[1], z[2]}, kOrder, HpParameters{z[3], z[4]});
}

HpZ Shifted(HpZ z, int k, const Real& by) {
  z[k] = z[k] + by;
  return z;
}

bool MeetsReference(const INTERVAL& x, const Real& d) {
  const double slack = kSlack * std::max(1.0, std::fabs(d.ToDouble()));
  return mpfr_cmp_d((d + Real(slack)).get(), x.inf) >= 0 && mpfr_cmp_d((d - Real(slack)).get(), x.sup) <= 0;
}

// Points (t, x, v, c, A) of the series tests.
const std::array<double, 5> kPoints[] = {{0.3, 2.4, -0.2, 0.1, 1.0}, {1.25, -3.0, 0.75, 0.12, 0.9}};

TEST(ParameterState, ParameterColumnsOfTheDerivativeSeriesMatchDifferences) {
  TaylorVarTadN<kParamStateDim> var(kParamStateDim, PendulumParameterStateTemplate<TFINTERVAL>);
  const Real e("1e-30"), two_e = Real(2.0) * Real("1e-30");
  for (const auto& p : kPoints) {
    INTERVAL z0[5];
    HpZ z;
    for (int k = 0; k < 5; ++k) z0[k] = INTERVAL(p[k]), z[k] = Real(p[k]);
    var.Generate(z0, kOrder, kOrder, 2);
    for (int k = 0; k < 5; ++k) {
      const std::vector<HpState> plus = Series(Shifted(z, k, e)), minus = Series(Shifted(z, k, -e));
      for (int i = 0; i <= kOrder; ++i)
        for (int c = 0; c < 3; ++c) {
          const Real d = (plus[i][c] - minus[i][c]) / two_e;
          const INTERVAL& j = var.Jacobian(i, c, k);
          EXPECT_TRUE(MeetsReference(j, d)) << "order " << i << " d y" << c + 1 << " / d z" << k + 1 << ": " << j
                                            << " misses " << d.ToDouble();
        }
      // The parameter rows: (c)_i and (A)_i are constants.
      for (int i = 0; i <= kOrder; ++i)
        for (int c = 3; c < 5; ++c) {
          const double exact = i == 0 && c == k ? 1.0 : 0.0;
          EXPECT_TRUE(var.Jacobian(i, c, k).inf == exact && var.Jacobian(i, c, k).sup == exact) << i << c << k;
        }
    }
  }
}

TEST(ParameterState, SecondDerivativesInTheParametersMatchDifferences) {
  TaylorVarTadN<kParamStateDim> var(kParamStateDim, PendulumParameterStateTemplate<TFINTERVAL>);
  const Real e("1e-18");
  const Real four_e2 = Real(4.0) * e * e;
  constexpr int kHessOrder = 4;
  for (const auto& p : kPoints) {
    INTERVAL z0[5];
    HpZ z;
    for (int k = 0; k < 5; ++k) z0[k] = INTERVAL(p[k]), z[k] = Real(p[k]);
    var.Generate(z0, kOrder, kOrder, kHessOrder);
    for (int k = 0; k < 5; ++k)
      for (int l = 3; l < 5; ++l) {  // every entry with a parameter
        const std::vector<HpState> pp = Series(Shifted(Shifted(z, k, e), l, e));
        const std::vector<HpState> pm = Series(Shifted(Shifted(z, k, e), l, -e));
        const std::vector<HpState> mp = Series(Shifted(Shifted(z, k, -e), l, e));
        const std::vector<HpState> mm = Series(Shifted(Shifted(z, k, -e), l, -e));
        for (int i = 0; i <= kHessOrder; ++i)
          for (int c = 0; c < 3; ++c) {
            const Real d = ((pp[i][c] - pm[i][c]) - (mp[i][c] - mm[i][c])) / four_e2;
            const INTERVAL& h = var.Hessian(i, c, k, l);
            EXPECT_TRUE(MeetsReference(h, d)) << "order " << i << " d2 y" << c + 1 << " / d z" << k + 1 << " d z"
                                              << l + 1 << ": " << h << " misses " << d.ToDouble();
          }
      }
  }
}

}  // namespace
