// The second-order terms of the Hermite-Obreschkoff step: the quadratic form
// against exact rational ranges, one imposed step on a system whose flow is
// known in closed form and curved in the initial value, and one long step of
// the pendulum from a wide box against high-precision trajectories.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "flow/flow_map.h"
#include "flow/pendulum.h"
#include "flow/solver_setup.h"
#include "flow/step_stages.h"
#include "tests/flow/support/hp_pendulum.h"
#include "tests/flow/support/imposed_step.h"
#include "tests/flow/support/mp_real.h"

namespace {

// --- the quadratic form -------------------------------------------------------

using Q = mpq_class;

struct QRange {
  Q lo, hi;
  void Add(const Q& v) {
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
};

Q HalfForm(const Q (&h)[3][3], const Q (&d)[3]) {
  Q s = 0;
  for (int k = 0; k < 3; ++k)
    for (int l = 0; l < 3; ++l) s += h[k][l] * d[k] * d[l];
  return s / 2;
}

// Solves a x = b (n <= 3) by Gaussian elimination over the rationals; false
// when a is singular.
bool SolveExact(int n, Q (&a)[3][3], Q (&b)[3], Q (&x)[3]) {
  for (int col = 0; col < n; ++col) {
    int piv = col;
    while (piv < n && a[piv][col] == 0) ++piv;
    if (piv == n) return false;
    std::swap(a[piv], a[col]);
    std::swap(b[piv], b[col]);
    for (int r = 0; r < n; ++r) {
      if (r == col || a[r][col] == 0) continue;
      const Q f = a[r][col] / a[col][col];
      for (int c = col; c < n; ++c) a[r][c] -= f * a[col][c];
      b[r] -= f * b[col];
    }
  }
  for (int r = 0; r < n; ++r) x[r] = b[r] / a[r][r];
  return true;
}

// Exact range of (1/2) d^T h d over the box [lo, hi] for a point symmetric h.
// The extremes lie where every coordinate is at a bound or the gradient in it
// vanishes: for each choice of the free coordinates F the stationary point
// solves h_FF d_F = -h_FB d_B. A singular h_FF has either no stationary point
// on that face or a flat set of them reaching a smaller face, where the value
// is found anyway.
void AddQuadraticRange(const Q (&h)[3][3], const Q (&lo)[3], const Q (&hi)[3], QRange* range) {
  for (int pattern = 0; pattern < 27; ++pattern) {
    int state[3], free_idx[3], nf = 0;
    Q d[3];
    for (int k = 0, p = pattern; k < 3; ++k, p /= 3) {
      state[k] = p % 3;  // 0: lower bound, 1: upper bound, 2: free
      if (state[k] == 2) free_idx[nf++] = k;
      else d[k] = state[k] == 0 ? lo[k] : hi[k];
    }
    if (nf > 0) {
      Q a[3][3], b[3], x[3];
      for (int i = 0; i < nf; ++i) {
        b[i] = 0;
        for (int j = 0; j < nf; ++j) a[i][j] = h[free_idx[i]][free_idx[j]];
        for (int k = 0; k < 3; ++k)
          if (state[k] != 2) b[i] -= h[free_idx[i]][k] * d[k];
      }
      if (!SolveExact(nf, a, b, x)) continue;
      bool inside = true;
      for (int i = 0; i < nf; ++i) {
        const int k = free_idx[i];
        d[k] = x[i];
        if (d[k] < lo[k] || d[k] > hi[k]) inside = false;
      }
      if (!inside) continue;
    }
    range->Add(HalfForm(h, d));
  }
}

Q IntervalBound(const INTERVAL& x, bool upper) { return Q(upper ? x.sup : x.inf); }

// Exact range of (1/2) d^T H d over every symmetric H in the interval matrix
// (component c of hs) and every d in the box: the form is linear in each
// entry of H, so the extremes lie at the 2^6 vertices of the six entries.
QRange ExactHalfFormRange(const HessianSum& hs, int c, const IVec3& d) {
  Q lo[3], hi[3];
  for (int k = 0; k < 3; ++k) lo[k] = d[k].inf, hi[k] = d[k].sup;
  QRange range;
  bool first = true;
  for (int vertex = 0; vertex < 64; ++vertex) {
    Q h[3][3];
    int bit = 0;
    bool repeated = false;  // an upper choice for a point entry repeats a vertex
    for (int k = 0; k < 3; ++k)
      for (int l = k; l < 3; ++l, ++bit) {
        const bool upper = (vertex >> bit) & 1;
        if (upper && hs.h[c][k][l].inf == hs.h[c][k][l].sup) repeated = true;
        h[k][l] = h[l][k] = IntervalBound(hs.h[c][k][l], upper);
      }
    if (repeated) continue;
    QRange r;
    r.lo = r.hi = HalfForm(h, lo);
    AddQuadraticRange(h, lo, hi, &r);
    if (first) range = r, first = false;
    range.Add(r.lo);
    range.Add(r.hi);
  }
  return range;
}

QRange Times(const QRange& a, const QRange& b) {
  const Q p[4] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
  QRange r{p[0], p[0]};
  for (const Q& x : p) r.Add(x);
  return r;
}

// The sum over the terms of the form of each term's own exact range:
// (1/2) H_kk d_k^2 with d_k^2 over its true range (from 0 when d_k holds 0)
// and H_kl d_k d_l for k < l. Every enclosure of the form built term by term
// holds this; a sound one needs no more.
QRange TermwiseRange(const HessianSum& hs, int c, const IVec3& d) {
  QRange sum{0, 0};
  for (int k = 0; k < 3; ++k) {
    const QRange h{Q(hs.h[c][k][k].inf) / 2, Q(hs.h[c][k][k].sup) / 2};
    const Q a = d[k].inf, b = d[k].sup;
    QRange sq{a * a, a * a};
    sq.Add(b * b);
    if (a <= 0 && b >= 0) sq.Add(0);
    const QRange t = Times(h, sq);
    sum.lo += t.lo, sum.hi += t.hi;
    for (int l = k + 1; l < 3; ++l) {
      const QRange u = Times(Times({Q(hs.h[c][k][l].inf), Q(hs.h[c][k][l].sup)}, {a, b}),
                             {Q(d[l].inf), Q(d[l].sup)});
      sum.lo += u.lo, sum.hi += u.hi;
    }
  }
  return sum;
}

bool EnclosesRange(const INTERVAL& x, const QRange& r) { return Q(x.inf) <= r.lo && r.hi <= Q(x.sup); }

// x within the range widened by a few units of the last place of its bounds.
bool WithinRounding(const INTERVAL& x, const QRange& r) {
  const double mag = std::max({std::fabs(r.lo.get_d()), std::fabs(r.hi.get_d()), 1e-300});
  const Q slack = Q(1e-14 * mag);
  return r.lo - slack <= Q(x.inf) && Q(x.sup) <= r.hi + slack;
}

HessianSum MakeHessians(const std::array<std::array<INTERVAL, 6>, 3>& entries) {
  HessianSum hs;
  for (int c = 0; c < 3; ++c) {
    int e = 0;
    for (int k = 0; k < 3; ++k)
      for (int l = k; l < 3; ++l, ++e) hs.h[c][k][l] = hs.h[c][l][k] = entries[c][e];
  }
  return hs;
}

struct FormCase {
  const char* name;
  // Per component the entries (0,0) (0,1) (0,2) (1,1) (1,2) (2,2).
  std::array<std::array<INTERVAL, 6>, 3> h;
  IVec3 d;
};

const INTERVAL kZero(0.0);

// The form must hold the exact range and, for point diagonal matrices (no
// dependency between terms), be that range up to rounding; otherwise it is
// the sum of the exact ranges of its terms.
TEST(HalfQuadraticForm, HoldsTheExactRangeAndIsTheSumOfTheTermRanges) {
  const FormCase cases[] = {
      {"diagonal, offsets straddling zero unevenly",
       {{{INTERVAL(2.0), kZero, kZero, INTERVAL(-3.0), kZero, INTERVAL(0.5)},
         {INTERVAL(-1.0), kZero, kZero, kZero, kZero, INTERVAL(4.0)},
         {kZero, kZero, kZero, INTERVAL(1.0), kZero, kZero}}},
       {INTERVAL(-1.0, 0.5), INTERVAL(-0.25, 2.0), INTERVAL(-3.0, 3.0)}},
      {"diagonal, offsets of one sign",
       {{{INTERVAL(2.0), kZero, kZero, INTERVAL(-3.0), kZero, INTERVAL(0.5)},
         {INTERVAL(1.5), kZero, kZero, INTERVAL(1.5), kZero, INTERVAL(1.5)},
         {INTERVAL(-1.0), kZero, kZero, INTERVAL(-2.0), kZero, INTERVAL(-4.0)}}},
       {INTERVAL(0.5, 2.0), INTERVAL(-2.0, -0.5), INTERVAL(1e-3, 3e-3)}},
      {"interval diagonal holding zero",
       {{{INTERVAL(-1.0, 3.0), kZero, kZero, INTERVAL(0.5, 0.75), kZero, INTERVAL(-2.0, -1.0)},
         {INTERVAL(0.0, 1.0), kZero, kZero, INTERVAL(-1.0, 0.0), kZero, kZero},
         {INTERVAL(-1e-3, 1e-3), kZero, kZero, INTERVAL(-1e-3, 1e-3), kZero, INTERVAL(-1e-3, 1e-3)}}},
       {INTERVAL(-0.75, 0.5), INTERVAL(-1.0, 1.0), INTERVAL(0.25, 1.0)}},
      {"off-diagonal only",
       {{{kZero, INTERVAL(1.0), kZero, kZero, kZero, kZero},
         {kZero, kZero, INTERVAL(-2.0), kZero, INTERVAL(0.5), kZero},
         {kZero, INTERVAL(1.0), INTERVAL(1.0), kZero, INTERVAL(1.0), kZero}}},
       {INTERVAL(-1.0, 0.5), INTERVAL(0.25, 2.0), INTERVAL(-3.0, -1.0)}},
      {"definite and indefinite with couplings",
       {{{INTERVAL(2.0), INTERVAL(1.0), INTERVAL(0.5), INTERVAL(2.0), INTERVAL(-0.5), INTERVAL(3.0)},
         {INTERVAL(1.0), INTERVAL(2.0), kZero, INTERVAL(-1.0), INTERVAL(0.25), INTERVAL(0.5)},
         {INTERVAL(-4.0), INTERVAL(1.0), INTERVAL(1.0), INTERVAL(-1.0), INTERVAL(-1.0), INTERVAL(-2.0)}}},
       {INTERVAL(-1.0, 0.5), INTERVAL(-0.5, 1.0), INTERVAL(-0.25, 0.75)}},
      {"interval couplings",
       {{{INTERVAL(1.0, 1.5), INTERVAL(-0.5, 0.5), INTERVAL(0.25, 1.0), INTERVAL(-1.0, -0.5), INTERVAL(-2.0, 1.0),
          INTERVAL(0.0, 0.5)},
         {INTERVAL(-3.0, -2.0), INTERVAL(1.0, 2.0), INTERVAL(-1.0, 0.0), INTERVAL(0.5, 1.0), INTERVAL(0.0, 0.5),
          INTERVAL(-0.5, 0.5)},
         {INTERVAL(1e-6, 2e-6), INTERVAL(3e-7, 5e-7), INTERVAL(-1e-7, 1e-7), INTERVAL(4e-6, 5e-6),
          INTERVAL(-2e-7, -1e-7), INTERVAL(1e-6, 1e-6)}}},
       {INTERVAL(-2e-2, 1e-2), INTERVAL(-1e-2, 3e-2), INTERVAL(5e-3, 2e-2)}},
  };
  for (const FormCase& k : cases) {
    SCOPED_TRACE(k.name);
    const HessianSum hs = MakeHessians(k.h);
    const IVec3 q = HalfQuadraticForm(hs, k.d);
    for (int c = 0; c < 3; ++c) {
      const QRange exact = ExactHalfFormRange(hs, c, k.d);
      const QRange termwise = TermwiseRange(hs, c, k.d);
      EXPECT_TRUE(EnclosesRange(q[c], exact)) << "comp " << c << ": " << q[c] << " misses [" << exact.lo.get_d()
                                              << ", " << exact.hi.get_d() << "]";
      EXPECT_TRUE(WithinRounding(q[c], termwise)) << "comp " << c << ": " << q[c] << " vs [" << termwise.lo.get_d()
                                                  << ", " << termwise.hi.get_d() << "]";
    }
  }
}

// Random symmetric interval matrices and boxes (some straddling zero, some
// not) against the same two references.
TEST(HalfQuadraticForm, RandomFormsHoldTheExactRange) {
  std::mt19937_64 rng(20261222);
  std::uniform_real_distribution<double> u(-2.0, 2.0);
  std::uniform_int_distribution<int> kind(0, 3);
  auto entry = [&]() {
    switch (kind(rng)) {
      case 0:
        return kZero;
      case 1:
        return INTERVAL(u(rng));
      default:
        return INTERVAL(u(rng), u(rng));
    }
  };
  for (int trial = 0; trial < 200; ++trial) {
    std::array<std::array<INTERVAL, 6>, 3> e;
    for (auto& row : e)
      for (INTERVAL& x : row) x = entry();
    IVec3 d;
    for (INTERVAL& x : d) x = trial % 3 == 0 ? INTERVAL(0.5 * std::fabs(u(rng)), 0.5 + std::fabs(u(rng)))
                                             : INTERVAL(u(rng), u(rng));
    const HessianSum hs = MakeHessians(e);
    const IVec3 q = HalfQuadraticForm(hs, d);
    for (int c = 0; c < 3; ++c) {
      EXPECT_TRUE(EnclosesRange(q[c], ExactHalfFormRange(hs, c, d))) << "trial " << trial << " comp " << c;
      EXPECT_TRUE(WithinRounding(q[c], TermwiseRange(hs, c, d))) << "trial " << trial << " comp " << c;
    }
  }
}

// --- one step on a system curved in its initial value ------------------------

// y1' = 1, y2' = y2, y3' = y1^4 + y1 y2. From (a, b, c) the solution after dt is
//   y1 = a + dt,  y2 = b e^dt,
//   y3 = c + ((a + dt)^5 - a^5) / 5 + b ((a + dt - 1) e^dt - (a - 1)),
// so y3 at the step end is curved in a (d^2/da^2 = 4 ((a + dt)^3 - a^3)),
// with a mixed term in (a, b) (e^dt - 1) and none in b alone. The curvature
// in a sits in the series orders 1 to 3 (the series of y1^4 is a polynomial
// of degree 4 in a), inside the Taylor form of order two (GetHessOrder() = 4
// here), and the mixed one mostly there too (weight 1/i! at order i), so
// that what the step adds around the quadratic terms is little more than the
// Hessians' spread over the boxes, third order in the width. The Jacobians
// beyond that order (in b) are what the mean-value form of the tail carries.
template <class T>
void CurvedTemplate(T* yp, const T* y) {
  yp[0] = INTERVAL(1.0);
  yp[1] = y[1] * INTERVAL(1.0);
  const T s = y[0] * y[0];
  yp[2] = s * s + y[0] * y[1];
}
struct CurvedODE : TAYLOR_ODE_TAD {
  CurvedODE() : TAYLOR_ODE_TAD(3, CurvedTemplate<TINTERVAL>) {}
};
struct CurvedVAR : TAYLOR_VAR_TAD {
  CurvedVAR() : TAYLOR_VAR_TAD(3, CurvedTemplate<TFINTERVAL>) {}
};

Real Pow5(const Real& x) { return x * x * x * x * x; }

std::array<Real, 3> CurvedExact(double a, double b, double c, double dt) {
  const Real e = Exp(Real(dt));
  const Real ra(a), rb(b), one(1.0);
  const Real y1 = ra + Real(dt);
  return {y1, rb * e, Real(c) + (Pow5(y1) - Pow5(ra)) / Real(5.0) + rb * ((y1 - one) * e - (ra - one))};
}

struct CurvedCase {
  const char* name;
  double a, ra, b, rb, c, rc, h;
  int steps;  // h is taken in this many equal imposed steps
  // Largest excess of the y3 enclosure over the hull of the exact image at
  // its lower and upper end, relative to the hull's width; the same at
  // either end for y1 and y2, which one step encloses up to rounding (0).
  double excess_lo, excess_hi, excess_linear;
};

void PrintTo(const CurvedCase& c, std::ostream* os) { *os << c.name; }

class CurvedStep : public ::testing::TestWithParam<CurvedCase> {};

// End states from a grid over the start box (corners, edge midpoints and
// centre among them) in MPFR: all inside the end enclosure, which exceeds
// their hull only by the little the second-order terms overestimate. With
// b = 0 the map a -> y3 folds at the centre a = -dt/2: the least y3 is the
// centre's image, which only the [0, .] lower bound of the squares keeps; on
// the other cases the upper end, reached at a corner, is met to a small
// fraction of the width, so a quadratic term dropped, halved or taken over
// a smaller box shows there. Split into two steps, the second one takes F+
// and S+ from the series through the first one's predictor and q+ from the
// Hessians over the first one's z (there the upper end of y3 is the a
// priori enclosure's, tight since every Taylor coefficient of y3 grows with
// the start values over this box).
TEST_P(CurvedStep, EndEnclosureHoldsTheExactImageTightly) {
  const CurvedCase& k = GetParam();
  const IVec3 start = {INTERVAL(k.a - k.ra, k.a + k.ra), INTERVAL(k.b - k.rb, k.b + k.rb),
                       INTERVAL(k.c - k.rc, k.c + k.rc)};
  ImposedStepSolver<CurvedODE, CurvedVAR> sys(CurvedTemplate<INTERVAL>, start, 0.0, 4);
  for (int s = 0; s < k.steps; ++s) ASSERT_TRUE(sys.Step(k.h / k.steps)) << "step " << s;
  ASSERT_EQ(sys.Tcur(), k.h);
  const IVec3& box = sys.Box();
  constexpr int kGrid = 8;
  std::array<Real, 3> lo, hi;
  bool first = true;
  for (int i = 0; i <= kGrid; ++i)
    for (int j = 0; j <= kGrid; ++j)
      for (const double sc : {-1.0, 1.0}) {
        const double a = k.a + k.ra * (2.0 * i / kGrid - 1.0), b = k.b + k.rb * (2.0 * j / kGrid - 1.0);
        const std::array<Real, 3> y = CurvedExact(a, b, k.c + sc * k.rc, k.h);
        for (int n = 0; n < 3; ++n) {
          EXPECT_TRUE(Encloses(box[n], y[n])) << "from (" << a << ", " << b << ") comp " << n + 1 << ": " << box[n]
                                              << " misses " << y[n].ToDouble();
          if (first || y[n] < lo[n]) lo[n] = y[n];
          if (first || hi[n] < y[n]) hi[n] = y[n];
        }
        first = false;
      }
  for (int n = 0; n < 3; ++n) {
    const double width = (hi[n] - lo[n]).ToDouble();
    const double below = (lo[n] - Real(box[n].inf)).ToDouble(), above = (Real(box[n].sup) - hi[n]).ToDouble();
    // y1 and y2 are linear in the start values: after one step their
    // enclosures are the hull up to rounding; a second step wraps part of
    // the first one's quadratic terms into them.
    const double rounding = 1e-14 * (1.0 + std::fabs(hi[n].ToDouble()));
    const double lo_bound = (n == 2 ? k.excess_lo : k.excess_linear) * width + rounding;
    const double hi_bound = (n == 2 ? k.excess_hi : k.excess_linear) * width + rounding;
    EXPECT_LE(below, lo_bound) << "comp " << n + 1 << " " << box[n] << " width " << width;
    EXPECT_LE(above, hi_bound) << "comp " << n + 1 << " " << box[n] << " width " << width;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurvedStep,
    ::testing::Values(CurvedCase{"Fold", -0.5, 0.01, 0.0, 0.0, 0.0, 0.0, 1.0, 1, 1e-12, 0.25, 0.0},
                      CurvedCase{"WideFold", -1.0, 0.04, 0.0, 0.0, 0.25, 1e-3, 2.0, 1, 1e-12, 0.4, 0.0},
                      CurvedCase{"FoldWithCoupling", -0.5, 0.02, 0.0, 0.01, 0.0, 0.0, 1.0, 1, 0.08, 0.03, 0.0},
                      CurvedCase{"Rising", 1.0, 0.1, 1.0, 0.1, 0.0, 0.0, 1.0, 1, 0.07, 1e-4, 0.0},
                      CurvedCase{"RisingTwoSteps", 1.0, 0.1, 1.0, 0.1, 0.0, 0.0, 1.0, 2, 0.13, 1e-5, 0.1},
                      CurvedCase{"RisingWide", 0.5, 0.2, 1.0, 0.2, -1.0, 0.1, 1.0, 1, 0.15, 1e-4, 0.0}),
    [](const ::testing::TestParamInfo<CurvedCase>& info) { return info.param.name; });

// --- the pendulum over one long step ------------------------------------------

// One step of imposed length from a wide box in (angle, velocity): end states
// from a 9 x 9 grid over the box (corners, edges and interior, so that the
// extreme points of the slightly curved image are represented), followed by
// the high-precision integrator, lie in the end enclosure, which exceeds their
// hull by at most a small fraction of its width.
TEST(PendulumLongStep, EndEnclosureHoldsTrajectoriesFromAGridOverAWideBox) {
  struct Case {
    double y2, y3, r, h;
    double excess;  // largest excess over the hull at either end, relative to its width
  };
  const Case cases[] = {{2.4, -0.2, 1e-2, 0.4, 0.02}, {0.5, 0.3, 1e-2, 0.25, 0.003}};
  Init();
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.y2) + " " + std::to_string(k.y3));
    SetY(INTERVAL(k.y2 - k.r, k.y2 + k.r), INTERVAL(k.y3 - k.r, k.y3 + k.r));
    ODE->LoadProblemParam(1);
    Solver->InitSolver();
    Solutions.clear();
    bool ok;
    {
      rounding::RoundUpward up;
      ok = Solver->Step(2.0, k.h);
    }
    ASSERT_TRUE(ok);
    ASSERT_EQ(Solver->GetTcur(), k.h);
    const IVec3& box = Solver->GetSet().box;
    constexpr int kGrid = 8;
    std::array<Real, 3> lo, hi;
    for (int i = 0; i <= kGrid; ++i)
      for (int j = 0; j <= kGrid; ++j) {
        const double y2 = k.y2 + k.r * (2.0 * i / kGrid - 1.0), y3 = k.y3 + k.r * (2.0 * j / kGrid - 1.0);
        const HpState y = HpAdvance(HpStart(0.0, y2, y3), k.h);
        for (int n = 1; n < 3; ++n) {
          EXPECT_TRUE(Encloses(box[n], y[n])) << "from (" << y2 << ", " << y3 << ") comp " << n + 1 << ": "
                                              << box[n] << " misses " << y[n].ToDouble();
          if ((i == 0 && j == 0) || y[n] < lo[n]) lo[n] = y[n];
          if ((i == 0 && j == 0) || hi[n] < y[n]) hi[n] = y[n];
        }
      }
    for (int n = 1; n < 3; ++n) {
      const double width = (hi[n] - lo[n]).ToDouble();
      EXPECT_LE((lo[n] - Real(box[n].inf)).ToDouble(), k.excess * width) << "comp " << n + 1 << " " << box[n];
      EXPECT_LE((Real(box[n].sup) - hi[n]).ToDouble(), k.excess * width) << "comp " << n + 1 << " " << box[n];
    }
  }
}

}  // namespace
