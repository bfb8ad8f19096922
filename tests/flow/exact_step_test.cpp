// Terms of the validated step that the pendulum cannot show, each on a small
// equation whose solution is known exactly: one imposed long step, where the
// truncation error of the method is far above the rounding, must hold the
// exact end state as MPFR computes it; the a priori enclosure must refuse a
// step past a blow-up; the constants of the pendulum must be enclosures.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "flow/pendulum.h"
#include "flow/solution.h"
#include "flow/step_stages.h"
#include "flow/taylor_expansion.h"
#include "flow/vode_solver.h"
#include "tests/flow/support/blow_up_system.h"
#include "tests/flow/support/imposed_step.h"
#include "tests/flow/support/mp_real.h"

namespace {

// y1' = 1, y2' = y2, y3' = y1^16. From (a, b, c) at t0 the solution at t is
//   y1 = a + (t - t0),  y2 = b exp(t - t0),  y3 = c + (y1^17 - a^17) / 17.
// (y3)_17 = 1/17 everywhere, so the Hermite-Obreschkoff error of y3 is the
// point value ErrorFactor h^17 / 17 with no slack: any loss of that term, or of
// part of it, moves the enclosure off the exact value. For y2 the error term
// spans (y2)_17 over the whole step, and the exact error lies strictly inside.
template <class T>
void ExactTemplate(T* yp, const T* y) {
  yp[0] = INTERVAL(1.0);
  yp[1] = y[1] * INTERVAL(1.0);
  const T s2 = y[0] * y[0];
  const T s4 = s2 * s2;
  const T s8 = s4 * s4;
  yp[2] = s8 * s8;
}
struct ExactODE : TAYLOR_ODE_TAD {
  ExactODE() : TAYLOR_ODE_TAD(3, ExactTemplate<TINTERVAL>) {}
};
struct ExactVAR : TAYLOR_VAR_TAD {
  ExactVAR() : TAYLOR_VAR_TAD(3, ExactTemplate<TFINTERVAL>) {}
};

Real Pow17(const Real& x) {
  Real r = x;
  for (int i = 1; i < 17; ++i) r = r * x;
  return r;
}

std::array<Real, 3> ExactState(double t0, double a, double b, double c, const Real& t) {
  const Real dt = t - Real(t0);
  const Real y1 = Real(a) + dt;
  return {y1, Real(b) * Exp(dt), Real(c) + (Pow17(y1) - Pow17(Real(a))) / Real(17.0)};
}

// The solver with the standard parts on the exact system, started from a box
// at t0.
class ExactSystem : public ImposedStepSolver<ExactODE, ExactVAR> {
 public:
  ExactSystem(const IVec3& start, double t0) : ImposedStepSolver(ExactTemplate<INTERVAL>, start, t0) {}
};

struct ExactCase {
  const char* name;
  double t0;     // start time; 0.1 makes the double difference t1 - t0 inexact
  double a, b, c;
  double r;      // half-width of the start box in y2 and y3
  double ra;     // half-width in y1 (the nonlinear direction)
};

void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.name; }

class ExactLongStep : public ::testing::TestWithParam<ExactCase> {};

// Every corner and the centre of the start box, carried exactly to the double
// end time of the step, lie in the end enclosure and in the a priori enclosure
// of the step record; the enclosure is tight (a failing term shows as a miss,
// not as a box so wide that it holds everything).
TEST_P(ExactLongStep, EndEnclosureHoldsTheExactSolution) {
  const ExactCase& k = GetParam();
  const IVec3 start = {INTERVAL(k.a - k.ra, k.a + k.ra), INTERVAL(k.b - k.r, k.b + k.r),
                       INTERVAL(k.c - k.r, k.c + k.r)};
  for (const double h : {1.0, 1.6, 2.0}) {
    ExactSystem sys(start, k.t0);
    ASSERT_TRUE(sys.Step(h)) << "h " << h;
    ASSERT_EQ(Solutions.size(), 1u);
    const double t1 = sys.Tcur();
    const IVec3& box = sys.Box();
    for (const double sa : {-1.0, 0.0, 1.0})
      for (const double sb : {-1.0, 0.0, 1.0}) {
        const double a = k.a + sa * k.ra, b = k.b + sb * k.r, c = k.c - sb * k.r;
        const std::array<Real, 3> y = ExactState(k.t0, a, b, c, Real(t1));
        for (int i = 0; i < 3; ++i) {
          EXPECT_TRUE(Encloses(box[i], y[i])) << "h " << h << " corner " << sa << " " << sb << " comp " << i + 1
                                              << ": " << box[i] << " misses " << y[i].ToDouble();
          EXPECT_TRUE(Encloses(Solutions[0].InitEncl(i + 1), y[i])) << "h " << h << " comp " << i + 1;
        }
        // Inside the step the a priori enclosure holds the solution as well.
        for (const double f : {0.25, 0.5, 0.75}) {
          const std::array<Real, 3> ym = ExactState(k.t0, a, b, c, Real(k.t0) + Real(f * (t1 - k.t0)));
          for (int i = 0; i < 3; ++i) EXPECT_TRUE(Encloses(Solutions[0].InitEncl(i + 1), ym[i])) << "h " << h;
        }
      }
    // Tightness: each component within a small multiple of the spread the
    // start box forces, plus a relative margin for the rounding and the
    // residual of the implicit formula.
    const double dt = t1 - k.t0;
    const double spread[3] = {2.0 * k.ra, 2.0 * k.r * std::exp(dt),
                              2.0 * k.r + 2.0 * k.ra * (std::pow(k.a + dt, 16) - std::pow(k.a, 16))};
    const double size[3] = {k.a + dt, k.b * std::exp(dt), std::pow(k.a + dt, 17) / 17.0};
    for (int i = 0; i < 3; ++i) {
      EXPECT_LT(Diam(box[i]), 2.0 * spread[i] + 1e-11 * size[i]) << "h " << h << " comp " << i + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactLongStep,
                         ::testing::Values(ExactCase{"PointStart", 0.0, 0.0, 1.0, 0.0, 0.0, 0.0},
                                           ExactCase{"PointStartInexactStepTime", 0.1, 0.0, 1.0, 0.0, 0.0, 0.0},
                                           ExactCase{"LinearBox", 0.1, 0.0, 1.0, 0.5, 1e-6, 0.0},
                                           ExactCase{"NonlinearBox", 0.0, 0.25, 1.0, 0.0, 1e-8, 1e-4}),
                         [](const ::testing::TestParamInfo<ExactCase>& info) { return info.param.name; });

// --- the a priori validation -------------------------------------------------

// y2' = y2^2 from y2(0) = 1: the solution 1 / (1 - t) exists only for t < 1,
// so no enclosure over [0, h] with h >= 1 exists; below 1 the enclosure must
// hold the solution over the whole step.

TEST(APrioriEnclosure, RefusesEveryStepPastABlowUpAndHoldsTheSolutionBefore) {
  VnodeInit();
  BlowUpVAR var;
  BlowUpODE rem;
  const int m = 17;
  const IVec3 start = {INTERVAL(0.0), INTERVAL(1.0), INTERVAL(0.0)};
  var.Generate(start.data(), m);
  IVec3 terms[kTaylorCapacity + 1];
  ValueTerms(var, m, terms);
  int accepted = 0;
  for (const double h : {0.05, 0.1, 0.2, 0.3, 0.5, 0.7, 0.9, 1.0, 1.1, 1.5, 3.0, 10.0}) {
    IVec3 B, remainder;
    bool ok;
    {
      rounding::RoundUpward up;
      ok = HighOrderEnclosure(terms, &rem, INTERVAL(h), m, &B, &remainder);
    }
    if (h >= 1.0) {
      EXPECT_FALSE(ok) << "claimed an enclosure over [0, " << h << "] past the blow-up at 1";
      continue;
    }
    if (!ok) continue;
    ++accepted;
    for (const double f : {0.0, 0.3, 0.6, 0.9, 1.0}) {
      const Real t = Real(f * h);
      EXPECT_TRUE(Encloses(B[1], Real(1.0) / (Real(1.0) - t))) << "h " << h << " t " << f * h << ": " << B[1];
      EXPECT_TRUE(Encloses(B[0], t)) << "h " << h;
    }
  }
  EXPECT_GE(accepted, 3);  // short steps validate
}

// --- enclosed constants -----------------------------------------------------

// The recorded tape keeps the pendulum's constants as they were formed: every
// constant must enclose its exact value (pi, 1/10 or -1), each appearing, and be
// tight. A double literal in place of an enclosure misses the exact value.
TEST(PendulumConstants, EveryConstantOnTheTapeEnclosesItsExactValue) {
  TaylorTape tape;
  tape.Record(3, PendulumTemplate<TINTERVAL>);
  struct Known {
    const char* name;
    Real value;
    int seen;
  };
  std::vector<Known> known = {{"pi", Real::Pi(), 0}, {"1/10", Real(1.0) / Real(10.0), 0}, {"-1", Real(-1.0), 0}};
  for (int i = 0; i < tape.size; ++i) {
    const TapeNode& n = tape.nodes[i];
    if (n.op != TapeOp::kConstant && n.op != TapeOp::kConstTimes && n.op != TapeOp::kTimesConst &&
        n.op != TapeOp::kNegate)
      continue;
    bool matched = false;
    for (Known& k : known)
      if (Encloses(n.c, k.value)) {
        ++k.seen;
        matched = true;
      }
    EXPECT_TRUE(matched) << "node " << i << ": " << n.c << " encloses none of pi, 1/10, -1";
    EXPECT_LE(Diam(n.c), 1e-15) << "node " << i;
  }
  for (const Known& k : known) EXPECT_GE(k.seen, 1) << k.name << " not on the tape";
  // The interval instance uses the same constants: y' at (0, 0, 1) is (pi, pi, -pi/10 + pi).
  const INTERVAL y[3] = {INTERVAL(0.0), INTERVAL(0.0), INTERVAL(1.0)};
  INTERVAL yp[3];
  PendulumTemplate<INTERVAL>(yp, y);
  const Real pi = Real::Pi();
  EXPECT_TRUE(Encloses(yp[1], pi));
  EXPECT_TRUE(Encloses(yp[2], pi - pi / Real(10.0)));
}

}  // namespace
