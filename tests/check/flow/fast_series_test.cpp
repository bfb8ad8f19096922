// The series in balls of doubles against Arb at 256 bits: over a box of times, states and
// parameters, every coefficient and gradient holds the point coefficients at the corners, the
// centre and random points of the box; at a point they are narrow.
#include "check/flow/fast_series.h"

#include <arb.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <array>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "check/flow/oscillator.h"
#include "check/flow/settings.h"
#include "check/flow/taylor_series.h"

namespace check::flow {
namespace {

constexpr slong kRef = 256;

struct SeriesCase {
  Restoring restoring;
  double t, rt;  // time and its half-width
  double x, rx, v, rv;
  double c_lo, c_hi, a_lo, a_hi;
  bool tracked;
  slong order;
};

constexpr Restoring kSin = Restoring::kSine, kLin = Restoring::kLinear;
const SeriesCase kCases[] = {
    {kSin, 0.0, 0, 2.4, 0, -0.2, 0, 0.1, 0.1, 1, 1, false, 12},                 // a point
    {kSin, 1.3, 0, -3.0, 0, 0.75, 0, 0.1, 0.1, 1, 1, false, 38},                // long series
    {kSin, 2.0, 1e-3, 1.0, 1e-3, -0.5, 1e-3, 0.1, 0.1, 1, 1, false, 13},        // a box
    {kSin, 4.0, 0.1, 0.5, 2e-2, 1.8, 1e-2, 0.1, 0.1, 1, 1, false, 13},          // a priori sized
    {kSin, 0.7, 0, 2.4, 5e-4, -0.2, 5e-4, 0.1, 0.105, 1.01, 1.02, true, 12},    // parameter cell
    {kSin, 5.9, 0, 3.1, 0, 0.0, 0, 0.099, 0.101, 0.99, 1.01, true, 16},         // parameters only
    {kSin, 3.0, 1e-4, -1.0, 1e-6, 2.0, 1e-6, 0.2, 0.2, 0.75, 0.75, false, 12},  // A != 1
    {kLin, 0.4, 0, 0.8, 1e-3, -1.1, 1e-3, 0.1, 0.1, 1, 1, false, 20},           // linear equation
    {kLin, 1.0, 0, 0.8, 0, -1.1, 0, 0.05, 0.15, 0.9, 1.1, true, 12},  // linear, parameters
};

void Ball(arb_ptr out, double mid, double rad) {
  arb_set_d(out, mid);
  if (rad > 0) {
    mag_set_d(arb_radref(out), rad);
  }
}

void Interval(arb_ptr out, double lo, double hi) {
  arf_t a, b;
  arf_init(a);
  arf_init(b);
  arf_set_d(a, lo);
  arf_set_d(b, hi);
  arb_set_interval_arf(out, a, b, kRef);
  arf_clear(a);
  arf_clear(b);
}

class FastSeriesTest : public ::testing::TestWithParam<SeriesCase> {
 protected:
  // The 256-bit Arb series at the point of the box given by fractions in [-1, 1].
  void PointSeries(const SeriesCase& k, const double f[5], Series& out) {
    arb_set_d(t_[0], k.t + f[0] * k.rt);
    arb_set_d(x_[0], k.x + f[1] * k.rx);
    arb_set_d(v_[0], k.v + f[2] * k.rv);
    arb_set_d(p_[0], k.c_lo + (f[3] + 1) / 2 * (k.c_hi - k.c_lo));
    arb_set_d(p_[1], k.a_lo + (f[4] + 1) / 2 * (k.a_hi - k.a_lo));
    const Oscillator at(k.restoring, p_[0], p_[1], k.tracked, kRef);
    SolutionSeries(at, t_[0], x_[0], v_[0], k.order, true, out, kRef);
  }
  BallArray t_{1}, x_{1}, v_{1}, p_{2}, got_{1};
};

TEST_P(FastSeriesTest, CoefficientsHoldTheArbCoefficientsOfEveryPoint) {
  const SeriesCase& k = GetParam();
  Ball(t_[0], k.t, k.rt);
  Ball(x_[0], k.x, k.rx);
  Ball(v_[0], k.v, k.rv);
  Interval(p_[0], k.c_lo, k.c_hi);
  Interval(p_[1], k.a_lo, k.a_hi);
  const Oscillator eq(k.restoring, p_[0], p_[1], k.tracked, 64);
  FastSeries fast;
  FastSolutionSeries(eq, t_[0], x_[0], v_[0], k.order, true, fast, Coefficients::kOverBox);

  std::vector<std::array<double, 5>> points = {{0, 0, 0, 0, 0}};
  for (int corner = 0; corner < 32; ++corner) {
    std::array<double, 5> f{};
    for (int d = 0; d < 5; ++d) f[d] = (corner >> d & 1) ? 1.0 : -1.0;
    points.push_back(f);
  }
  std::mt19937_64 rng(k.order);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int n = 0; n < 8; ++n)
    points.push_back({unit(rng), unit(rng), unit(rng), unit(rng), unit(rng)});

  Series ref;
  for (const auto& f : points) {
    PointSeries(k, f.data(), ref);
    for (slong i = 0; i <= k.order; ++i) {
      for (int c = 0; c < kDim; ++c) {
        ToArb(got_[0], c == 0 ? fast.x[i] : fast.v[i]);
        EXPECT_TRUE(arb_contains(got_[0], ref.coefficient(c, i)))
            << "component " << c << " coefficient " << i << " at " << f[0] << " " << f[1] << " "
            << f[2] << " " << f[3] << " " << f[4];
        for (int z = 0; z < eq.gradients(); ++z) {
          const slong at = z * kMaxTerms + i;
          ToArb(got_[0], c == 0 ? fast.dx[at] : fast.dv[at]);
          EXPECT_TRUE(arb_contains(got_[0], ref.gradient(c, z, i)))
              << "component " << c << " gradient " << z << " coefficient " << i;
        }
      }
    }
  }
}

// At a point (and at the parameters' midpoints) the balls are a few roundings wide: not much
// wider than Arb's at 53 bits.
TEST_P(FastSeriesTest, PointCoefficientsAreNarrow) {
  const SeriesCase& k = GetParam();
  arb_set_d(t_[0], k.t);
  arb_set_d(x_[0], k.x);
  arb_set_d(v_[0], k.v);
  Interval(p_[0], k.c_lo, k.c_hi);
  Interval(p_[1], k.a_lo, k.a_hi);
  const Oscillator eq(k.restoring, p_[0], p_[1], k.tracked, 64);
  FastSeries fast;
  FastSolutionSeries(eq, t_[0], x_[0], v_[0], k.order, false, fast, Coefficients::kAtCentre);
  const Oscillator at(k.restoring, eq.damping(Coefficients::kAtCentre),
                      eq.forcing(Coefficients::kAtCentre), false, kRef);
  Series ref, arb64;
  SolutionSeries(at, t_[0], x_[0], v_[0], k.order, false, ref, kRef);
  SolutionSeries(at, t_[0], x_[0], v_[0], k.order, false, arb64, 53);
  for (slong i = 0; i <= k.order; ++i) {
    for (int c = 0; c < kDim; ++c) {
      const FastBall& b = c == 0 ? fast.x[i] : fast.v[i];
      ToArb(got_[0], b);
      EXPECT_TRUE(arb_contains(got_[0], ref.coefficient(c, i))) << c << " " << i;
      const double arb_rad = mag_get_d(arb_radref(arb64.coefficient(c, i)));
      EXPECT_LE(b.rad, 8 * arb_rad + 0x1p-50 * std::fabs(b.mid) + 1e-290) << c << " " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FastSeriesTest, ::testing::ValuesIn(kCases));

// Through the Series of the step: values and gradients (converted when read) hold the Arb
// series at the centre, and a later Arb series in the same buffers is read as itself.
TEST(FastSeries, StepSeriesReadsTheLastSeriesComputed) {
  BallArray t(1), x(1), v(1), damping(1), forcing(1);
  arb_set_d(t[0], 0.7);
  arb_set_d(x[0], 2.4);
  mag_set_d(arb_radref(x[0]), 1e-3);
  arb_set_d(v[0], -0.2);
  arb_set_d(damping[0], 0.1);
  arb_set_d(forcing[0], 1.0);
  mag_set_d(arb_radref(forcing[0]), 1e-3);
  const Oscillator eq(Restoring::kSine, damping[0], forcing[0], true, 64);
  const Oscillator at_centre(Restoring::kSine, damping[0], eq.forcing(Coefficients::kAtCentre),
                             true, kRef);
  FlowSettings settings = DefaultFlowSettings();
  Series step, ref;
  SolutionSeriesWith(settings, eq, t[0], x[0], v[0], 12, true, step);
  arb_set_d(x[0], 2.4);
  SolutionSeries(at_centre, t[0], x[0], v[0], 12, true, ref, kRef);
  for (slong i = 0; i <= 12; ++i) {
    for (int c = 0; c < kDim; ++c) {
      EXPECT_TRUE(arb_contains(step.coefficient(c, i), ref.coefficient(c, i))) << c << " " << i;
      for (int z = 0; z < kGradients; ++z) {
        EXPECT_TRUE(arb_contains(step.gradient(c, z, i), ref.gradient(c, z, i))) << c << z << i;
      }
    }
  }
  arb_set_d(x[0], -1.0);
  SolutionSeries(at_centre, t[0], x[0], v[0], 12, true, step, kRef);
  SolutionSeries(at_centre, t[0], x[0], v[0], 12, true, ref, kRef);
  EXPECT_TRUE(arb_equal(step.coefficient(0, 12), ref.coefficient(0, 12)));
  for (int z = 0; z < kGradients; ++z) {
    EXPECT_TRUE(arb_equal(step.gradient(1, z, 12), ref.gradient(1, z, 12))) << z;
  }
}

// The constants 1/n and 1/(n (n + 1)) hold the exact quotients (decided in MPFR).
TEST(FastSeries, InversesHoldTheExactQuotients) {
  mpfr_t q, d;
  mpfr_init2(q, 256);
  mpfr_init2(d, 256);
  const Inverses& c = TheInverses();
  for (long n = 1; n < kMaxTerms; ++n) {
    const std::pair<long, FastBall> pairs[] = {{n, c.inverse[n]}, {n * (n + 1), c.inverse_pair[n]}};
    for (const auto& [den, ball] : pairs) {
      mpfr_set_ui(q, 1, MPFR_RNDN);
      mpfr_div_ui(q, q, static_cast<unsigned long>(den), MPFR_RNDN);
      // |1/den - mid| <= rad with 1/den rounded to 256 bits (its error is far below the radius).
      mpfr_sub_d(d, q, ball.mid, MPFR_RNDN);
      mpfr_abs(d, d, MPFR_RNDN);
      EXPECT_TRUE(mpfr_zero_p(d) || mpfr_cmp_d(d, ball.rad) < 0) << "1/" << den;
      EXPECT_LT(ball.rad, 1e-15 / static_cast<double>(den)) << "1/" << den;
    }
  }
  mpfr_clear(q);
  mpfr_clear(d);
}

// A start whose series overflows gives non-finite coefficients, which convert to unusable balls.
TEST(FastSeries, OverflowGivesUnusableCoefficients) {
  BallArray t(1), x(1), v(1), out(1);
  arb_zero(t[0]);
  arb_set_d(x[0], 1.0);
  arb_set_d(v[0], 1e300);
  const Oscillator eq(Restoring::kSine, 64);
  FastSeries fast;
  FastSolutionSeries(eq, t[0], x[0], v[0], 12, true, fast, Coefficients::kOverBox);
  bool any_unusable = false;
  for (slong i = 0; i <= 12; ++i) {
    ToArb(out[0], fast.v[i]);
    any_unusable = any_unusable || !arb_is_finite(out[0]);
  }
  EXPECT_TRUE(any_unusable);
}

}  // namespace
}  // namespace check::flow
