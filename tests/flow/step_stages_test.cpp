// The stages of one integration step, each against an exact or
// high-precision reference.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <regex>

#include "flow/pendulum.h"
#include "flow/solution.h"
#include "flow/flow_map.h"
#include "flow/solver_setup.h"
#include "flow/step_stages.h"
#include "tests/flow/support/blow_up_system.h"
#include "tests/flow/support/hp_pendulum.h"

namespace {

// --- Hermite-Obreschkoff coefficients --------------------------------------

mpq_class Factorial(int n) {
  mpq_class f = 1;
  for (int k = 2; k <= n; ++k) f *= k;
  return f;
}

bool EnclosesRational(const INTERVAL& x, const mpq_class& q) { return mpq_class(x.inf) <= q && q <= mpq_class(x.sup); }

TEST(HermiteObreschkoff, CoefficientsEncloseTheExactRationals) {
  struct Case {
    int p, q;
  };
  for (const Case c : {Case{1, 0}, Case{1, 1}, Case{2, 3}, Case{8, 8}, Case{12, 7}, Case{20, 20}}) {
    for (int i = 0; i <= c.p; ++i) {
      const mpq_class exact = Factorial(c.p) * Factorial(c.p + c.q - i) / (Factorial(c.p + c.q) * Factorial(c.p - i));
      const INTERVAL x = HermiteObreschkoffCoefficient(c.p, c.q, i);
      EXPECT_TRUE(EnclosesRational(x, exact)) << c.p << " " << c.q << " " << i;
      EXPECT_LE(Diam(x), 1e-14 * x.sup) << c.p << " " << c.q << " " << i;
    }
  }
}

TEST(HermiteObreschkoff, SignedCoefficientsAndErrorFactor) {
  const IHO iho(8, 8);
  EXPECT_EQ(iho.GetMethodOrder(), 17);
  for (int i = 0; i <= 8; ++i) {
    const mpq_class c = Factorial(8) * Factorial(16 - i) / (Factorial(16) * Factorial(8 - i));
    EXPECT_TRUE(EnclosesRational(iho.Plus(i), c)) << i;
    EXPECT_TRUE(EnclosesRational(iho.Minus(i), i % 2 == 0 ? c : mpq_class(-c))) << i;
  }
  EXPECT_TRUE(EnclosesRational(iho.ErrorFactor(), Factorial(8) * Factorial(8) / Factorial(16)));
  // Odd q: the error factor changes sign (trapezoidal rule: -1/2 h^3 (y)_3).
  const IHO trapezoid(1, 1);
  EXPECT_TRUE(EnclosesRational(trapezoid.ErrorFactor(), mpq_class(-1, 2)));
  EXPECT_TRUE(EnclosesRational(trapezoid.Minus(1), mpq_class(-1, 2)));
}

// --- rigorous inverse and QR basis -----------------------------------------

// Exact inverse of a double matrix by Cramer's rule in rationals.
std::array<std::array<mpq_class, 3>, 3> ExactInverse(const Mat3& m) {
  std::array<std::array<mpq_class, 3>, 3> a, inv;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a[i][j] = m[i][j];
  auto cof = [&](int r, int c) {
    const int r0 = (r + 1) % 3, r1 = (r + 2) % 3, c0 = (c + 1) % 3, c1 = (c + 2) % 3;
    return mpq_class(a[r0][c0] * a[r1][c1] - a[r0][c1] * a[r1][c0]);
  };
  const mpq_class det = a[0][0] * cof(0, 0) + a[0][1] * cof(0, 1) + a[0][2] * cof(0, 2);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) inv[i][j] = cof(j, i) / det;
  return inv;
}

TEST(RigorousInverse, EnclosesTheExactInverseOfQrBases) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(-3.0, 3.0);
  for (int trial = 0; trial < 50; ++trial) {
    Mat3 m;
    for (auto& row : m)
      for (double& x : row) x = u(rng);
    const IVec3 r = {INTERVAL(0.0, u(rng) * u(rng)), INTERVAL(0.0, 1.0), INTERVAL(-1e-3, 1e-3)};
    const Mat3 q = OrthonormalBasis(m, r);
    IMat3 qinv;
    ASSERT_TRUE(EncloseInverse(q, &qinv)) << trial;
    const auto exact = ExactInverse(q);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        EXPECT_TRUE(EnclosesRational(qinv[i][j], exact[i][j])) << trial << " " << i << j;
        EXPECT_LE(Diam(qinv[i][j]), 1e-14) << trial;
      }
  }
}

TEST(RigorousInverse, RefusesMatricesFarFromOrthogonal) {
  const Mat3 cases[] = {
      {{{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}},
      {{{1, 1, 0}, {0, 1, 0}, {0, 0, 1}}},
      {{{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}},
  };
  for (const Mat3& m : cases) {
    IMat3 inv;
    EXPECT_FALSE(EncloseInverse(m, &inv));
  }
}

TEST(QrBasis, FirstColumnFollowsTheLongestWeightedColumn) {
  // Column 2 is short but multiplies the widest component of r.
  const Mat3 m = {{{3.0, 0.0, 0.0}, {0.0, 0.5, 0.0}, {0.0, 0.5, 1.0}}};
  const IVec3 r = {INTERVAL(-1e-6, 1e-6), INTERVAL(-1.0, 1.0), INTERVAL(-1e-3, 1e-3)};
  const Mat3 q = OrthonormalBasis(m, r);
  const double s = std::sqrt(0.5);
  EXPECT_NEAR(q[0][0], 0.0, 1e-15);
  EXPECT_NEAR(q[1][0], s, 1e-15);
  EXPECT_NEAR(q[2][0], s, 1e-15);
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      double dot = 0.0;
      for (int i = 0; i < 3; ++i) dot += q[i][a] * q[i][b];
      EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-15);
    }
}

// --- QR re-basis -------------------------------------------------------------

using QVec = std::array<mpq_class, kStateDim>;
using QMat = std::array<QVec, kStateDim>;

QVec Times(const Mat3& m, const QVec& x) {
  QVec y;
  for (int i = 0; i < kStateDim; ++i) {
    y[i] = 0;
    for (int j = 0; j < kStateDim; ++j) y[i] += mpq_class(m[i][j]) * x[j];
  }
  return y;
}

bool EnclosesRational(const IVec3& box, const QVec& y) {
  for (int i = 0; i < kStateDim; ++i)
    if (!EnclosesRational(box[i], y[i])) return false;
  return true;
}

// The new set must hold every point of the old one carried by every matrix of
// GS, each with its own initial offset x0: y = u1 + M (C x0 + A x) + w with M
// in GS, x0 in r0, x in r, w in v must satisfy y = u' + C' x0 + A' x' for an x'
// in r', and lie in the box. The spread of GS makes the second-order term
// (GS C - C') r0 matter, so leaving it out of r' fails here.
// A step reuses the series over the previous step's first enclosure only when
// that box holds the whole new set and its centre.
TEST(SeriesReuse, OnlyWhenTheBoxHoldsTheSetAndItsCentre) {
  LohnerSet s = MakeLohnerSet({INTERVAL(0.9, 1.1), INTERVAL(2.3, 2.5), INTERVAL(-0.25, -0.15)});
  const IVec3 over = {INTERVAL(0.8, 1.2), INTERVAL(2.3, 2.6), INTERVAL(-0.3, -0.15)};
  EXPECT_TRUE(HoldsSet(over, s));
  for (int c = 0; c < kStateDim; ++c) {
    SCOPED_TRACE(c);
    IVec3 short_above = over, short_below = over;
    short_above[c].sup = s.box[c].sup - 1e-9;
    short_below[c].inf = s.box[c].inf + 1e-9;
    EXPECT_FALSE(HoldsSet(short_above, s));
    EXPECT_FALSE(HoldsSet(short_below, s));
    LohnerSet off_centre = s;
    off_centre.u[c] = over[c].sup + 1e-3;  // a centre outside its own box
    EXPECT_FALSE(HoldsSet(over, off_centre));
  }
}

TEST(QrRebasis, NewSetHoldsEveryImagePointWithItsInitialOffset) {
  std::mt19937_64 rng(20261222);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto pick = [&](const INTERVAL& x) { return x.inf + (x.sup - x.inf) * unit(rng); };

  LohnerSet s = MakeLohnerSet({INTERVAL(0.9, 1.1), INTERVAL(2.3, 2.5), INTERVAL(-0.25, -0.15)});
  const double c = std::cos(0.3), sn = std::sin(0.3);
  s.C = {{{1.0, 0.0, 0.0}, {0.2, 0.9, 0.4}, {-0.3, 0.1, 1.1}}};
  s.A = {{{c, -sn, 0.0}, {sn, c, 0.0}, {0.0, 0.0, 1.0}}};
  s.r = {INTERVAL(-1e-3, 1e-3), INTERVAL(-2e-3, 1e-3), INTERVAL(-5e-4, 5e-4)};

  HermiteObreschkoffTerms t;
  const Mat3 g = {{{1.0, 0.0, 0.0}, {0.3, 0.8, -0.5}, {-0.4, 0.6, 0.9}}};
  for (int i = 0; i < kStateDim; ++i)
    for (int j = 0; j < kStateDim; ++j) t.GS[i][j] = INTERVAL(g[i][j] - 0.02, g[i][j] + 0.03);
  t.v = {INTERVAL(-1e-6, 2e-6), INTERVAL(-3e-6, 1e-6), INTERVAL(-2e-6, 2e-6)};
  const Vec3 u1 = {1.25, 2.1, -0.3};
  const IVec3 z = {INTERVAL(-1e3, 1e3), INTERVAL(-1e3, 1e3), INTERVAL(-1e3, 1e3)};

  LohnerSet next;
  ASSERT_TRUE(QrRebasis(u1, t, s, z, &next));
  const QMat a_inv = ExactInverse(next.A);

  for (int trial = 0; trial < 2000; ++trial) {
    Mat3 m;
    QVec x0, x, w;
    for (int i = 0; i < kStateDim; ++i) {
      for (int j = 0; j < kStateDim; ++j) m[i][j] = trial % 2 ? (unit(rng) < 0.5 ? t.GS[i][j].inf : t.GS[i][j].sup)
                                                       : pick(t.GS[i][j]);
      x0[i] = trial % 3 ? (unit(rng) < 0.5 ? s.r0[i].inf : s.r0[i].sup) : pick(s.r0[i]);
      x[i] = pick(s.r[i]);
      w[i] = pick(t.v[i]);
    }
    QVec offset = Times(s.C, x0);
    const QVec ax = Times(s.A, x);
    for (int i = 0; i < kStateDim; ++i) offset[i] += ax[i];
    QVec y = Times(m, offset);
    for (int i = 0; i < kStateDim; ++i) y[i] += mpq_class(u1[i]) + w[i];

    ASSERT_TRUE(EnclosesRational(next.box, y)) << "trial " << trial;
    QVec rest = Times(next.C, x0);
    for (int i = 0; i < kStateDim; ++i) rest[i] = y[i] - mpq_class(next.u[i]) - rest[i];
    QVec x1;
    for (int i = 0; i < kStateDim; ++i) {
      x1[i] = 0;
      for (int j = 0; j < kStateDim; ++j) x1[i] += a_inv[i][j] * rest[j];
    }
    ASSERT_TRUE(EnclosesRational(next.r, x1)) << "trial " << trial;
  }
}

// --- a priori enclosure ---------------------------------------------------

struct HoeCase {
  double y2, y3, r, h;
  bool valid;
};

// Validated at order m, with the series over the candidate kept to order 17
// (what the tight method needs); every coefficient of it must hold along the
// trajectories.
TEST(HighOrderEnclosure, HoldsTrajectoriesOverTheStepOrFailsForLongSteps) {
  const HoeCase cases[] = {{2.4, -0.2, 0.0, 0.1, true},  {3.0, 1.0, 1e-3, 0.2, true},  {0.5, 0.3, 0.05, -0.15, true},
                           {1.0, 1.8, 0.3, 0.05, true},  {2.4, -0.2, 0.0, 1.5, false}, {1.0, 1.8, 0.5, 3.0, false}};
  PendulumTaylGenVAR var;
  PendulumTaylGenODE rem;
  constexpr int kSeries = 17;
  for (const int m : {17, 9}) {
    for (const HoeCase& c : cases) {
      SCOPED_TRACE(m);
      const IVec3 box = {INTERVAL(0.0), INTERVAL(c.y2 - c.r, c.y2 + c.r), INTERVAL(c.y3 - c.r, c.y3 + c.r)};
      var.Generate(box.data(), m);
      IVec3 terms[kTaylorCapacity + 1];
      ValueTerms(var, m, terms);
      IVec3 B, remainder;
      const bool ok = HighOrderEnclosure(terms, &rem, INTERVAL(c.h), m, &B, &remainder, kSeries);
      EXPECT_EQ(ok, c.valid) << c.y2 << " " << c.h;
      if (!ok) continue;
      for (double s2 : {-1.0, 0.0, 1.0})
        for (double s3 : {-1.0, 1.0}) {
          const HpState y0 = HpStart(0.0, c.y2 + s2 * c.r, c.y3 + s3 * c.r);
          for (double f : {0.0, 0.2, 0.5, 0.9, 1.0}) {
            const HpState y = HpAdvance(y0, f * c.h);
            for (int i = 0; i < 3; ++i) EXPECT_TRUE(Encloses(B[i], y[i])) << c.y2 << " " << c.h << " t " << f;
          }
        }
      // The remainder coefficient and the kept series enclose the coefficients
      // along those trajectories.
      const std::vector<HpState> hp = HpTaylorCoefficients(HpAdvance(HpStart(0.0, c.y2, c.y3), 0.5 * c.h), kSeries);
      for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Encloses(remainder[i], hp[m][i])) << c.y2;
        for (int n = m; n <= kSeries; ++n) EXPECT_TRUE(Encloses(rem.Term(n, i), hp[n][i])) << c.y2 << " order " << n;
      }
    }
  }
}

// --- whole steps with imposed sizes ----------------------------------------

// Long steps make the Hermite-Obreschkoff truncation error (about 1e-8 at h =
// 0.35) far larger than the rounding, so the end enclosure must account for
// it to hold the exact solution.
TEST(ValidatedStep, LongImposedStepsHoldTheExactSolution) {
  Init();
  for (const double h : {0.1, 0.25, 0.35, 0.45}) {
    for (const double r : {0.0, 1e-6}) {
      SetY(INTERVAL(2.4 - r, 2.4 + r), INTERVAL(-0.2 - r, -0.2 + r));
      ODE->LoadProblemParam(1);
      Solver->InitSolver();
      Solutions.clear();
      bool ok;
      {
        rounding::RoundUpward up;
        ok = Solver->Step(2.0, h);
      }
      if (!ok) continue;  // a step may be refused, never accepted wrongly
      ASSERT_EQ(Solutions.size(), 1u);
      const double t1 = Solutions[0].GetTcur().sup;
      EXPECT_EQ(t1, h);
      for (double s : {-1.0, 1.0}) {
        const HpState y = HpAdvance(HpStart(0.0, 2.4 + s * r, -0.2 - s * r), t1);
        for (int i = 0; i < 3; ++i)
          EXPECT_TRUE(Encloses(Solver->GetSet().box[i], y[i])) << "h " << h << " r " << r << " comp " << i;
      }
    }
  }
}

// --- a problem whose solution ceases to exist -------------------------------

// y2' = y2^2 from y2(0) = 1 has the solution 1 / (1 - t), which leaves every
// bound at t = 1. The solver must stop before 1 and never claim more.

TEST(ValidatedStep, StopsBeforeABlowUpAndEnclosesTheSolutionOnTheWay) {
  VnodeInit();
  ODE_NUMERIC ode(3, BlowUpTemplate<INTERVAL>, "blow-up");
  INTERVAL_VECTOR y0(3);
  y0(1) = INTERVAL(0.0);
  y0(2) = INTERVAL(1.0);
  y0(3) = INTERVAL(0.0);
  ode.SetInitCond(y0);
  ode.SetT0(0.0);
  ode.SetTend(2.0);
  ode.atol = 1e-14;
  TAYLOR_EXPANSION<BlowUpODE, BlowUpVAR> data;
  CONST_ORDER order(17);
  VAR_STEP_CTRL step;
  HOE hoe(40);
  IHO iho(8, 8);
  VODE_SOLVER solver(&ode, &data, &order, &step, &hoe, &iho);
  solver.GetFlags().VerboseOutput = false;
  Solutions.clear();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  solver.IntegrateTo(2.0, false);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  const INTERVAL reached = ode.GetSolution()->GetTcur();
  EXPECT_LT(reached.sup, 1.0);
  EXPECT_GT(reached.inf, 0.9);
  // Near the blow-up the steps shrink until the step floor, the width bound or
  // the step budget stops the integration; one message names which.
  EXPECT_TRUE(std::regex_match(err, std::regex(R"(VODE_SOLVER: (cannot validate a step at t = \S+ )"
                                               R"(\(no a priori enclosure above the step floor\)|)"
                                               R"(set wider than 8 at t = \S+|)"
                                               R"(step budget of 600 spent at t = \S+); integration stopped\n)")))
      << err;
  EXPECT_NE(out.find(" *** Integrated from [0.00e+00,0.00e+00] to "), std::string::npos);
  EXPECT_LE(solver.GetStats().AcceptedSteps, VAR_STEP_CTRL::kMaxSteps);
  ASSERT_FALSE(Solutions.empty());
  for (const SOLUTION& s : Solutions) {
    const mpq_class t = s.GetTcur().sup;
    const mpq_class exact = 1 / (1 - t);
    EXPECT_TRUE(EnclosesRational(s.TightEncl(2), exact)) << s.GetTcur();
    EXPECT_TRUE(EnclosesRational(s.TightEncl(1), t)) << s.GetTcur();
  }
}

}  // namespace
