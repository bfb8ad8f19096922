// Whole integrations of the linear test equation x'' + x'/10 + x = cos t, compared with its
// closed-form solution at 256 bits. The equation shares the damping 1/10, the forcing cos t, the
// end time 2*pi and every stage of the step with the pendulum.
#include <arb.h>
#include <gtest/gtest.h>

#include "check/flow/integrate.h"
#include "check/flow/oscillator.h"
#include "check/flow/settings.h"
#include "linear_solution.h"

namespace check::flow {
namespace {

constexpr slong kExactPrec = 256;

// Every sampled start of the box, integrated exactly to each time of `times`, lies in `end`.
void ExpectEndEnclosesExact(const Vec2& end, Range angle, Range velocity, arb_srcptr times,
                            int n_times) {
  BallArray ex(1), ev(1);
  const double f[] = {0, 0.5, 1};
  for (int i = 0; i < n_times; ++i) {
    for (double fa : f) {
      for (double fv : f) {
        const double x0 = angle.lo + fa * (angle.hi - angle.lo);
        const double v0 = velocity.lo + fv * (velocity.hi - velocity.lo);
        testing::LinearSolution(ex[0], ev[0], times + i, x0, v0, kExactPrec);
        EXPECT_TRUE(arb_contains(end[0], ex[0]))
            << "start (" << x0 << ", " << v0 << ") time " << i << ": " << arb_get_str(end[0], 40, 0)
            << " misses " << arb_get_str(ex[0], 40, 0);
        EXPECT_TRUE(arb_contains(end[1], ev[0]))
            << "start (" << x0 << ", " << v0 << ") time " << i << ": " << arb_get_str(end[1], 40, 0)
            << " misses " << arb_get_str(ev[0], 40, 0);
      }
    }
  }
}

struct ImposedStep {
  double h;
  slong order;
  double radius;
  double record_span;  // short pieces show the remainder term of the recorded enclosures
};

// One long step of low or high order: the Taylor remainder and the mean-value form must cover
// the exact end states, and the a priori enclosure recorded for the step their trajectories.
TEST(LinearEquation, OneImposedStepEnclosesTheExactSolution) {
  const ImposedStep kSteps[] = {{0.5, 4, 0.0, 1e-3},
                                {1.0, 3, 0.0, 2e-3},
                                {1.0, 6, 1e-3, 0.1},
                                {2.0, 12, 1e-2, 0.1},
                                {3.0, 20, 0.05, 0.1}};
  const Oscillator linear(Restoring::kLinear, 128);
  for (const ImposedStep& k : kSteps) {
    SCOPED_TRACE(::testing::Message() << "h=" << k.h << " order=" << k.order);
    FlowSettings settings;
    settings.order = k.order;
    settings.tolerance = 1e300;  // the trial step is max_step
    settings.max_step = k.h;
    settings.max_halvings = 0;
    settings.record_span = k.record_span;
    BallArray t_end(1);
    arb_set_d(t_end[0], k.h);
    const Range angle{0.3 - k.radius, 0.3 + k.radius}, velocity{1.2 - k.radius, 1.2 + k.radius};
    FlowResult result;
    Integrate(linear, settings, angle, velocity, t_end[0], true, result);
    ASSERT_TRUE(result.ok) << result.why;
    ASSERT_EQ(result.step_count, 1);
    ExpectEndEnclosesExact(result.end, angle, velocity, t_end.data(), 1);
    ASSERT_FALSE(result.steps.empty());
    EXPECT_EQ(result.steps.front().time.lo, 0.0);
    EXPECT_GE(result.steps.back().time.hi, k.h);
    BallArray time(1), ex(1), ev(1);
    for (int j = 0; j <= 200; ++j) {
      const double tau = k.h * j / 200.0;
      arb_set_d(time[0], tau);
      testing::LinearSolution(ex[0], ev[0], time[0], angle.hi, velocity.lo, kExactPrec);
      const double x = arf_get_d(arb_midref(ex[0]), ARF_RND_NEAR);
      const double v = arf_get_d(arb_midref(ev[0]), ARF_RND_NEAR);
      int covering = 0;
      for (const StepEnclosure& step : result.steps) {
        if (tau < step.time.lo || tau > step.time.hi) continue;
        ++covering;
        EXPECT_TRUE(step.angle.lo < x && x < step.angle.hi) << "tau " << tau;
        EXPECT_TRUE(step.velocity.lo < v && v < step.velocity.hi) << "tau " << tau;
      }
      EXPECT_GE(covering, 1) << "tau " << tau;
    }
  }
}

// A whole period at order 4: the truncation errors of earlier steps, carried in the set, must
// show in the end state and in every later step record.
TEST(LinearEquation, LowOrderRecordsHoldTheExactTrajectory) {
  const Oscillator linear(Restoring::kLinear, 64);
  FlowSettings settings;
  settings.order = 4;
  settings.tolerance = 1e-8;
  settings.max_steps = 4000;
  settings.record_span = 0.01;
  for (double radius : {0.0, 1e-4}) {
    SCOPED_TRACE(::testing::Message() << "radius " << radius);
    const Range angle{0.5 - radius, 0.5 + radius}, velocity{0.3 - radius, 0.3 + radius};
    FlowResult result;
    Integrate(linear, settings, angle, velocity, linear.period(), true, result);
    ASSERT_TRUE(result.ok) << result.why;
    BallArray exact_time(1);
    arb_const_pi(exact_time[0], kExactPrec);
    arb_mul_2exp_si(exact_time[0], exact_time[0], 1);
    ExpectEndEnclosesExact(result.end, angle, velocity, exact_time.data(), 1);
    BallArray time(1), ex(1), ev(1);
    for (int j = 0; j <= 500; ++j) {
      const double tau = 6.28 * j / 500.0;
      arb_set_d(time[0], tau);
      testing::LinearSolution(ex[0], ev[0], time[0], angle.lo, velocity.hi, kExactPrec);
      const double x = arf_get_d(arb_midref(ex[0]), ARF_RND_NEAR);
      const double v = arf_get_d(arb_midref(ev[0]), ARF_RND_NEAR);
      for (const StepEnclosure& step : result.steps) {
        if (tau < step.time.lo || tau > step.time.hi) continue;
        EXPECT_TRUE(step.angle.lo <= x && x <= step.angle.hi) << "t " << tau;
        EXPECT_TRUE(step.velocity.lo <= v && v <= step.velocity.hi) << "t " << tau;
      }
    }
  }
}

// End time a ball of radius 1e-9 around 2*pi: the last step is the ball t_end - t, so the image
// holds the states at both ends of the ball, not only at its midpoint.
TEST(LinearEquation, EndTimeBallIsCoveredByTheLastStep) {
  const Oscillator linear(Restoring::kLinear, 128);
  BallArray t_end(1), times(3);
  arb_set(t_end[0], linear.period());
  arb_add_error_2exp_si(t_end[0], -30);
  arb_get_lbound_arf(arb_midref(times[0]), t_end[0], 128);
  arb_set(times[1], linear.period());
  arb_get_ubound_arf(arb_midref(times[2]), t_end[0], 128);
  const Range angle{0.5, 0.5}, velocity{0.3, 0.3};
  FlowResult result;
  Integrate(linear, DefaultFlowSettings(), angle, velocity, t_end[0], false, result);
  ASSERT_TRUE(result.ok) << result.why;
  ExpectEndEnclosesExact(result.end, angle, velocity, times.data(), 3);
}

// A point start over the whole period with the tight settings: the image is narrower than 1e-30
// and holds the exact state at 2*pi. A damping or period rounded to a double (errors near 1e-17)
// or a dropped remainder would move it off the exact state.
TEST(LinearEquation, TightPeriodImageOfAPointHoldsTheExactState) {
  const Oscillator linear(Restoring::kLinear, 128);
  const struct { double x, v; } starts[] = {{0.5, 0.3}, {-2.0, 1.5}, {3.0, -2.5}};
  BallArray exact_time(1);
  arb_const_pi(exact_time[0], kExactPrec);
  arb_mul_2exp_si(exact_time[0], exact_time[0], 1);
  for (const auto& s : starts) {
    FlowResult result;
    Integrate(linear, TightFlowSettings(), {s.x, s.x}, {s.v, s.v}, linear.period(), false, result);
    ASSERT_TRUE(result.ok) << result.why;
    ExpectEndEnclosesExact(result.end, {s.x, s.x}, {s.v, s.v}, exact_time.data(), 1);
    for (int c = 0; c < kDim; ++c) EXPECT_LT(mag_get_d(arb_radref(result.end[c])), 1e-30);
  }
}

}  // namespace
}  // namespace check::flow
