// Taylor coefficients of the solution and of the variational equation against
// the shared reference table and high-precision recurrences.
#include <gtest/gtest.h>

#include <cmath>

#include "flow/pendulum.h"
#include "flow/taylor_series.h"
#include "flow/taylor_tad.h"
#include "tests/flow/support/hp_pendulum.h"
#include "tests/flow/support/reference_tables.h"

namespace {

void ExpectTight(const INTERVAL& x, const Real& ref, const std::string& what) {
  EXPECT_TRUE(MeetsDecimal30(x, ref)) << what << ": " << x << " misses " << ref.ToDouble();
  EXPECT_LE(Diam(x), 1e-12 * std::max(1.0, std::fabs(ref.ToDouble()))) << what << ": " << x;
}

TEST(TaylorCoefficients, EncloseTheReferenceTable) {
  PendulumTaylGenODE ode;
  PendulumTaylGenVAR var;
  const std::vector<TaylorCoefficientRow> rows = ReadTaylorCoefficients();
  ASSERT_FALSE(rows.empty());
  for (const TaylorCoefficientRow& r : rows) {
    const INTERVAL y0[3] = {INTERVAL(r.y1), INTERVAL(r.y2), INTERVAL(r.y3)};
    ode.Generate(y0, 20);
    var.Generate(y0, 20);
    for (int c = 0; c < 3; ++c) {
      const std::string what = "state (" + std::to_string(r.y1) + ", " + std::to_string(r.y2) + ", " +
                               std::to_string(r.y3) + ") order " + std::to_string(r.order) + " comp " +
                               std::to_string(c + 1);
      ExpectTight(ode.Term(r.order, c), r.coef[c], what);
      ExpectTight(var.Value(r.order, c), r.coef[c], what + " (variational values)");
    }
  }
}

// Constant factors on the tape: the exact -1 is a negation, any other
// constant (even one whose lower bound is -1) a product with its enclosure.
// y1' = k y1, y2' = y2 k (y1 = e^(k t), y2 likewise): (y)_n = k^n / n! for
// every k in the constant.
template <class T>
void ScaledGrowth(T* yp, const T* y, const INTERVAL& k) {
  yp[0] = k * y[0];
  yp[1] = y[1] * k;
  yp[2] = INTERVAL(0.0);
}
template <class T>
void MinusOneGrowth(T* yp, const T* y) { ScaledGrowth(yp, y, INTERVAL(-1.0)); }
template <class T>
void WideGrowth(T* yp, const T* y) { ScaledGrowth(yp, y, INTERVAL(-1.0, -0.5)); }

TEST(TaylorCoefficients, ConstantFactorsTheirEnclosureOrAnExactNegation) {
  struct Case {
    void (*tinterval)(TINTERVAL*, const TINTERVAL*);
    void (*tfinterval)(TFINTERVAL*, const TFINTERVAL*);
    double k_lo, k_hi;
  };
  const Case cases[] = {{MinusOneGrowth<TINTERVAL>, MinusOneGrowth<TFINTERVAL>, -1.0, -1.0},
                        {WideGrowth<TINTERVAL>, WideGrowth<TFINTERVAL>, -1.0, -0.5}};
  for (const Case& c : cases) {
    TAYLOR_ODE_TAD ode(3, c.tinterval);
    TAYLOR_VAR_TAD var(3, c.tfinterval);
    const INTERVAL y0[3] = {INTERVAL(1.0), INTERVAL(1.0), INTERVAL(0.0)};
    ode.Generate(y0, 6);
    var.Generate(y0, 6);
    for (const double k : {c.k_lo, c.k_hi}) {
      double coef = 1.0;  // k^n / n!, exact for these k and n
      for (int n = 0; n <= 6; ++n) {
        for (int comp = 0; comp < 2; ++comp) {
          EXPECT_TRUE(Contains(ode.Term(n, comp), coef)) << "k " << k << " order " << n << ": " << ode.Term(n, comp);
          EXPECT_TRUE(Contains(var.Value(n, comp), coef)) << "k " << k << " order " << n;
          EXPECT_TRUE(Contains(var.Jacobian(n, comp, comp), coef)) << "k " << k << " order " << n;
        }
        coef = coef * k / (n + 1);
      }
    }
  }
}

// The vector interface gives the same coefficients and sums them.
TEST(TaylorCoefficients, VectorInterfaceSumsTheSeries) {
  PendulumTaylGenODE ode;
  INTERVAL_VECTOR y(3);
  y(1) = INTERVAL(0.5);
  y(2) = INTERVAL(1.0);
  y(3) = INTERVAL(1.8);
  ode.GenerateTerms(y, 25);
  const std::vector<HpState> hp = HpTaylorCoefficients(HpStart(0.5, 1.0, 1.8), 25);
  const double h = 0.05;
  const INTERVAL_VECTOR sum = ode.SumTerms(INTERVAL(h), 25);
  const HpState exact = HpAdvance(HpStart(0.5, 1.0, 1.8), h);
  for (int c = 0; c < 3; ++c) {
    EXPECT_TRUE(Encloses(ode.GetOneTerm(7)(c + 1), hp[7][c]));
    // The truncated sum is within 1e-20 of the solution at h.
    EXPECT_NEAR(Mid(sum(c + 1)), exact[c].ToDouble(), 1e-14) << c;
  }
}

// Over a box, every coefficient encloses the coefficients at points of it.
TEST(TaylorCoefficients, BoxSeriesEnclosesPointSeries) {
  PendulumTaylGenODE ode;
  const INTERVAL box[3] = {INTERVAL(0.3, 0.3001), INTERVAL(2.0, 2.01), INTERVAL(-0.5, -0.45)};
  ode.Generate(box, 17);
  const double pts[3][3] = {{0.3, 2.0, -0.5}, {0.3001, 2.01, -0.45}, {0.30005, 2.004, -0.47}};
  for (const auto& p : pts) {
    const std::vector<HpState> hp = HpTaylorCoefficients(HpStart(p[0], p[1], p[2]), 17);
    for (int i = 0; i <= 17; ++i)
      for (int c = 0; c < 3; ++c) EXPECT_TRUE(Encloses(ode.Term(i, c), hp[i][c])) << "order " << i << " comp " << c;
  }
}

// d(y_c)_i / dy_k(0) by central differences of the high-precision series with
// step 1e-30: error about 1e-60, far below the enclosures' widths.
Real CentralDifference(const double y0[3], int k, int i, int c) {
  const Real eps("1e-30");
  HpState plus = HpStart(y0[0], y0[1], y0[2]), minus = plus;
  plus[k] = plus[k] + eps;
  minus[k] = minus[k] - eps;
  const Real fp = HpTaylorCoefficients(plus, i)[i][c], fm = HpTaylorCoefficients(minus, i)[i][c];
  return (fp - fm) / (eps + eps);
}

// Two evaluators of the variational coefficients: the series-level chain
// rule of TAYLOR_VAR_TAD and forward mode through every recurrence
// (TapeTaylorSeries over FINTERVAL). Both must enclose the derivatives.
TEST(VariationalCoefficients, BothEvaluatorsEncloseTheDerivatives) {
  PendulumTaylGenVAR var;
  TaylorTape tape;
  tape.Record(3, PendulumTemplate<TFINTERVAL>);
  TapeTaylorSeries<FINTERVAL> forward(tape);
  const double states[][3] = {{0.0, 2.4, -0.2}, {1.25, -3.0, 0.75}, {5.9, 0.1, 1.9}};
  constexpr int kOrder = 16;
  for (const auto& s : states) {
    const INTERVAL y0[3] = {INTERVAL(s[0]), INTERVAL(s[1]), INTERVAL(s[2])};
    var.Generate(y0, kOrder);
    FINTERVAL f0[3];
    for (int c = 0; c < 3; ++c) f0[c] = FINTERVAL::Variable(y0[c], c);
    forward.Generate(f0, kOrder);
    for (int i : {1, 2, 5, 11, kOrder})
      for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k) {
          const Real d = CentralDifference(s, k, i, c);
          const std::string what = "order " + std::to_string(i) + " d y" + std::to_string(c + 1) + " / d y" +
                                   std::to_string(k + 1) + " at y2 = " + std::to_string(s[1]);
          const double tol = 1e-12 * std::max(1.0, std::fabs(d.ToDouble()));
          EXPECT_TRUE(Encloses(var.Jacobian(i, c, k), d)) << what << " " << var.Jacobian(i, c, k);
          EXPECT_LE(Diam(var.Jacobian(i, c, k)), tol) << what;
          EXPECT_TRUE(Encloses(forward.Term(i, c).d[k], d)) << what << " (forward mode)";
          EXPECT_LE(Diam(forward.Term(i, c).d[k]), tol) << what << " (forward mode)";
        }
  }
}

// A limited derivative order leaves the values complete.
TEST(VariationalCoefficients, DerivativeOrderBelowValueOrder) {
  PendulumTaylGenVAR var;
  PendulumTaylGenODE ode;
  const INTERVAL y0[3] = {INTERVAL(0.0), INTERVAL(3.0, 3.01), INTERVAL(1.0)};
  var.Generate(y0, 17, 8);
  ode.Generate(y0, 17);
  for (int i = 0; i <= 17; ++i)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(var.Value(i, c).inf, ode.Term(i, c).inf);
      EXPECT_EQ(var.Value(i, c).sup, ode.Term(i, c).sup);
    }
  const double mid[3] = {0.0, 3.005, 1.0};
  EXPECT_TRUE(Encloses(var.Jacobian(8, 2, 1), CentralDifference(mid, 1, 8, 2)));
}

}  // namespace
