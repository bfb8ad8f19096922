// The period map for a box of parameters (damping c, forcing A): images and zonotopes hold the
// high-precision point trajectories at the corners and the centre of state and parameter boxes,
// the step records hold point trajectories for corner parameters, a box of zero width gives the
// point images, tracking keeps the parameters' effect tight, and the series' parameter
// gradients match differences of point series.
#include <arb.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "check/flow/integrate.h"
#include "check/flow/period_map.h"
#include "check/flow/settings.h"
#include "check/flow/taylor_series.h"
#include "rk4_pendulum.h"
#include "zonotope_membership.h"

namespace check {
namespace {

struct StateBox {
  double angle, velocity, radius;
};
const StateBox kStates[] = {{0.5, 0.3, 5e-4}, {2.4, -0.2, 5e-3}, {4.5, -1.5, 2e-3}, {1.0, 1.8, 5e-4}};

const FlowParameters kNarrow{{0.09995, 0.10005}, {0.99995, 1.00005}};  // widths 1e-4
const FlowParameters kWide{{0.099, 0.101}, {0.99, 1.01}};              // widths 2e-2

// Corners and centre of an interval pair, as (f1, f2) in {-1, 0, 1}: (0, 0) and the four corners.
const double kSamples[5][2] = {{0, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

double At(Range r, double f) { return f == 0 ? r.lo + (r.hi - r.lo) / 2 : f < 0 ? r.lo : r.hi; }

// The end state of one start and one parameter point with the tight settings (balls narrower
// than 1e-26 at 128 bits).
struct PointEnd {
  bool ok;
  flow::BallArray x{1}, v{1};
};
void TightEnd(double x0, double v0, double c, double a, PointEnd& out) {
  const flow::FlowSettings tight = flow::TightFlowSettings();
  flow::BallArray damping(1), forcing(1);
  arb_set_d(damping[0], c);
  arb_set_d(forcing[0], a);
  const flow::Oscillator pendulum(flow::Restoring::kSine, damping[0], forcing[0], false, tight.precision);
  flow::FlowResult result;
  flow::Integrate(pendulum, tight, {x0, x0}, {v0, v0}, pendulum.period(), false, result);
  out.ok = result.ok;
  arb_set(out.x[0], result.end[0]);
  arb_set(out.v[0], result.end[1]);
}

bool HoldsBall(Range r, arb_srcptr ball) {
  arb_t lo, hi;
  arb_init(lo);
  arb_init(hi);
  arb_set_d(lo, r.lo);
  arb_set_d(hi, r.hi);
  const bool ok = arb_le(lo, ball) && arb_le(ball, hi);
  arb_clear(lo);
  arb_clear(hi);
  return ok;
}

// The tight point path itself is checked against the independent long-double RK4 for a
// parameter point away from c = 1/10, A = 1 (the 30-digit references cover that one).
TEST(ParameterFlow, TightPointEndsAgreeWithRk4) {
  for (const StateBox& s : kStates) {
    for (const auto& f : kSamples) {
      const double c = At(kWide.damping, f[0]), a = At(kWide.forcing, f[1]);
      PointEnd end;
      TightEnd(s.angle, s.velocity, c, a, end);
      ASSERT_TRUE(end.ok);
      EXPECT_LT(mag_get_d(arb_radref(end.x[0])), 1e-26);
      long double x = s.angle, v = s.velocity;
      flow::testing::Rk4Pendulum(0, 6.283185307179586476925286766559L, x, v, c, a);
      EXPECT_NEAR(arf_get_d(arb_midref(end.x[0]), ARF_RND_NEAR), static_cast<double>(x), 1e-9);
      EXPECT_NEAR(arf_get_d(arb_midref(end.v[0]), ARF_RND_NEAR), static_cast<double>(v), 1e-9);
    }
  }
}

// Images and zonotopes of state box x parameter box hold the tight end states of every pair of
// samples (corners and centre of the state box, corners and centre of the parameter box).
TEST(ParameterFlow, ImagesHoldPointTrajectoriesAtCornersAndCentre) {
  for (const FlowParameters& p : {kNarrow, kWide}) {
    for (const StateBox& s : kStates) {
      SCOPED_TRACE(::testing::Message() << "(" << s.angle << ", " << s.velocity << ") r=" << s.radius
                                        << " parameter width " << p.damping.hi - p.damping.lo);
      const Range angle{s.angle - s.radius, s.angle + s.radius};
      const Range velocity{s.velocity - s.radius, s.velocity + s.radius};
      const PeriodImage image = EnclosePeriodMap(angle, velocity, p, false);
      ASSERT_TRUE(image.ok) << image.why;
      ASSERT_TRUE(image.zonotope.ok);
      EXPECT_EQ(image.zonotope.generators.size(), 6u);
      flow::testing::ZonotopeMembership member(image.zonotope);
      for (const auto& fs : kSamples) {
        for (const auto& fp : kSamples) {
          PointEnd end;
          TightEnd(At(angle, fs[0]), At(velocity, fs[1]), At(p.damping, fp[0]), At(p.forcing, fp[1]), end);
          ASSERT_TRUE(end.ok);
          EXPECT_TRUE(HoldsBall(image.angle, end.x[0])) << fs[0] << fs[1] << " " << fp[0] << fp[1];
          EXPECT_TRUE(HoldsBall(image.velocity, end.v[0])) << fs[0] << fs[1] << " " << fp[0] << fp[1];
          EXPECT_TRUE(member.Holds(end.x[0], end.v[0])) << fs[0] << fs[1] << " " << fp[0] << fp[1];
        }
      }
    }
  }
}

// Step records hold the RK4 trajectories from the state corners for the parameter corners.
TEST(ParameterFlow, StepRecordsHoldPointTrajectories) {
  constexpr int kSteps = 2000;
  const long double two_pi = 6.283185307179586476925286766559L;
  for (const StateBox& s : {kStates[1], kStates[3]}) {
    const Range angle{s.angle - s.radius, s.angle + s.radius};
    const Range velocity{s.velocity - s.radius, s.velocity + s.radius};
    const PeriodImage image = EnclosePeriodMap(angle, velocity, kWide, true);
    ASSERT_TRUE(image.ok) << image.why;
    ASSERT_FALSE(image.steps.empty());
    EXPECT_GE(image.steps.back().time.hi, two_pi);
    for (const auto& fs : kSamples) {
      for (const auto& fp : kSamples) {
        long double x = At(angle, fs[0]), v = At(velocity, fs[1]);
        const long double c = At(kWide.damping, fp[0]), a = At(kWide.forcing, fp[1]);
        size_t k = 0;
        for (int i = 0; i <= kSteps; ++i) {
          const long double t = two_pi * i / kSteps;
          if (i > 0) flow::testing::Rk4Pendulum(two_pi * (i - 1) / kSteps, two_pi / kSteps, x, v, c, a);
          while (k < image.steps.size() && image.steps[k].time.hi < t) ++k;
          ASSERT_LT(k, image.steps.size());
          const StepEnclosure& e = image.steps[k];
          EXPECT_TRUE(e.angle.lo - 1e-9 < x && x < e.angle.hi + 1e-9) << "t=" << static_cast<double>(t);
          EXPECT_TRUE(e.velocity.lo - 1e-9 < v && v < e.velocity.hi + 1e-9) << "t=" << static_cast<double>(t);
        }
      }
    }
  }
}

bool SameRange(Range a, Range b) { return a.lo == b.lo && a.hi == b.hi; }

// A box of zero width gives the point images: tracked (forced by a zero threshold) or not, bit
// for bit; and the default box (the doubles around 1/10, A = 1) gives c = 1/10's images.
TEST(ParameterFlow, ZeroWidthBoxGivesThePointImages) {
  flow::FlowSettings always = flow::DefaultFlowSettings();
  always.track_parameters_from = 0;
  const FlowParameters point{{0.125, 0.125}, {0.75, 0.75}};
  const FlowParameters tenth{{0x1.9999999999999p-4, 0x1.999999999999ap-4}, {1.0, 1.0}};
  for (const StateBox& s : kStates) {
    const Range angle{s.angle - s.radius, s.angle + s.radius};
    const Range velocity{s.velocity - s.radius, s.velocity + s.radius};
    const PeriodImage untracked = EnclosePeriodMap(angle, velocity, point, true);
    const PeriodImage tracked = flow::EnclosePeriodMapWith(always, angle, velocity, point, true);
    ASSERT_TRUE(untracked.ok && tracked.ok);
    EXPECT_TRUE(SameRange(untracked.angle, tracked.angle));
    EXPECT_TRUE(SameRange(untracked.velocity, tracked.velocity));
    ASSERT_EQ(untracked.steps.size(), tracked.steps.size());
    for (size_t i = 0; i < tracked.steps.size(); ++i) {
      EXPECT_TRUE(SameRange(untracked.steps[i].angle, tracked.steps[i].angle));
    }
    EXPECT_EQ(untracked.zonotope.generators.size(), 4u);
    EXPECT_EQ(untracked.shares[2], 0.0);
    const PeriodImage today = EnclosePeriodMap(angle, velocity, false);
    const PeriodImage boxed = EnclosePeriodMap(angle, velocity, tenth, false);
    ASSERT_TRUE(today.ok && boxed.ok);
    for (const auto& pair : {std::make_pair(today.angle, boxed.angle), std::make_pair(today.velocity, boxed.velocity)}) {
      EXPECT_NEAR(pair.first.lo, pair.second.lo, 1e-14);
      EXPECT_NEAR(pair.first.hi, pair.second.hi, 1e-14);
    }
  }
}

// Tracking: the image is close to the hull of the sampled end states (the parameters' effect is
// a direction of the set, not wrapped width), clearly tighter than interval coefficients, and
// the damping's share matches half the spread of the end states over the damping interval.
TEST(ParameterFlow, TrackingKeepsTheParametersEffectTight) {
  flow::FlowSettings untracked_settings = flow::DefaultFlowSettings();
  untracked_settings.track_parameters_from = INFINITY;
  const FlowParameters box{{0.0995, 0.1005}, {0.995, 1.005}};
  for (const StateBox& s : kStates) {
    SCOPED_TRACE(::testing::Message() << "(" << s.angle << ", " << s.velocity << ")");
    const Range angle{s.angle - 1e-4, s.angle + 1e-4};
    const Range velocity{s.velocity - 1e-4, s.velocity + 1e-4};
    const PeriodImage tracked = EnclosePeriodMap(angle, velocity, box, false);
    const PeriodImage untracked = flow::EnclosePeriodMapWith(untracked_settings, angle, velocity, box, false);
    ASSERT_TRUE(tracked.ok && untracked.ok);
    double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    double spread_c[2] = {0, 0};
    PointEnd at_c[2];
    for (const auto& fs : kSamples) {
      for (const auto& fp : kSamples) {
        PointEnd end;
        TightEnd(At(angle, fs[0]), At(velocity, fs[1]), At(box.damping, fp[0]), At(box.forcing, fp[1]), end);
        ASSERT_TRUE(end.ok);
        const double e[2] = {arf_get_d(arb_midref(end.x[0]), ARF_RND_NEAR), arf_get_d(arb_midref(end.v[0]), ARF_RND_NEAR)};
        for (int c = 0; c < 2; ++c) {
          lo[c] = std::min(lo[c], e[c]);
          hi[c] = std::max(hi[c], e[c]);
        }
      }
    }
    for (int k = 0; k < 2; ++k) TightEnd(s.angle, s.velocity, k == 0 ? box.damping.lo : box.damping.hi, 1.0, at_c[k]);
    spread_c[0] = arf_get_d(arb_midref(at_c[1].x[0]), ARF_RND_NEAR) - arf_get_d(arb_midref(at_c[0].x[0]), ARF_RND_NEAR);
    spread_c[1] = arf_get_d(arb_midref(at_c[1].v[0]), ARF_RND_NEAR) - arf_get_d(arb_midref(at_c[0].v[0]), ARF_RND_NEAR);
    const double hull[2] = {hi[0] - lo[0], hi[1] - lo[1]};
    const double width_t[2] = {tracked.angle.hi - tracked.angle.lo, tracked.velocity.hi - tracked.velocity.lo};
    const double width_u[2] = {untracked.angle.hi - untracked.angle.lo, untracked.velocity.hi - untracked.velocity.lo};
    for (int c = 0; c < 2; ++c) {
      EXPECT_LE(width_t[c], 1.25 * hull[c]) << "component " << c;
      EXPECT_LE(width_t[c], width_u[c]) << "component " << c;
    }
    EXPECT_LE(std::max(width_t[0], width_t[1]), 0.7 * std::max(width_u[0], width_u[1]));
    EXPECT_NEAR(tracked.shares[2], std::hypot(spread_c[0], spread_c[1]) / 2,
                0.1 * std::hypot(spread_c[0], spread_c[1]) / 2);
  }
}

// Parameter boxes that are not finite boxes are refused with a reason.
TEST(ParameterFlow, MalformedParameterBoxesAreRefused) {
  const double nan = std::nan("");
  const FlowParameters bad[] = {{{0.2, 0.1}, {1.0, 1.0}}, {{0.1, 0.1}, {nan, 1.0}}, {{0.1, INFINITY}, {1.0, 1.0}},
                                {{0.1, 0.1}, {-INFINITY, 1.0}}};
  for (const FlowParameters& p : bad) {
    const PeriodImage image = EnclosePeriodMap({2.4, 2.4}, {-0.2, -0.2}, p, false);
    EXPECT_FALSE(image.ok);
    EXPECT_FALSE(image.why.empty());
  }
}

// The series' gradients in c and A against central differences of point series at 256 bits.
TEST(ParameterFlow, SeriesParameterGradientsMatchDifferences) {
  constexpr slong kPrec = 256;
  constexpr slong kOrder = 20;
  flow::BallArray p(4), t(1), x(1), v(1), diff(1), eps(1);
  arb_set_d(t[0], 0.7);
  arb_set_d(x[0], 2.4);
  arb_set_d(v[0], -0.2);
  arb_set_str(eps[0], "1e-30", kPrec);
  const double c0 = 0.1, a0 = 1.05;
  flow::Series centre, plus, minus;
  for (int which = 0; which < 2; ++which) {
    // Parameters at the centre (tracked, so the gradients include c and A) and moved by +-eps.
    arb_set_d(p[0], c0);
    arb_set_d(p[1], a0);
    const flow::Oscillator at(flow::Restoring::kSine, p[0], p[1], true, kPrec);
    flow::SolutionSeries(at, t[0], x[0], v[0], kOrder, true, centre, kPrec);
    arb_add(p[which], p[which], eps[0], kPrec);
    const flow::Oscillator up(flow::Restoring::kSine, p[0], p[1], false, kPrec);
    flow::SolutionSeries(up, t[0], x[0], v[0], kOrder, false, plus, kPrec);
    arb_sub(p[which], p[which], eps[0], kPrec);
    arb_sub(p[which], p[which], eps[0], kPrec);
    const flow::Oscillator down(flow::Restoring::kSine, p[0], p[1], false, kPrec);
    flow::SolutionSeries(down, t[0], x[0], v[0], kOrder, false, minus, kPrec);
    for (int c = 0; c < flow::kDim; ++c) {
      for (slong i = 1; i <= kOrder; ++i) {
        arb_sub(diff[0], plus.coefficient(c, i), minus.coefficient(c, i), kPrec);
        arb_div(diff[0], diff[0], eps[0], kPrec);
        arb_mul_2exp_si(diff[0], diff[0], -1);
        arb_sub(diff[0], diff[0], centre.gradient(c, flow::kDim + which, i), kPrec);
        EXPECT_LT(std::fabs(arf_get_d(arb_midref(diff[0]), ARF_RND_NEAR)), 1e-40)
            << "parameter " << which << " component " << c << " coefficient " << i;
      }
    }
    // The state gradients are those of the untracked series.
    flow::Series state_only;
    arb_set_d(p[0], c0);
    arb_set_d(p[1], a0);
    flow::SolutionSeries(flow::Oscillator(flow::Restoring::kSine, p[0], p[1], false, kPrec), t[0], x[0], v[0],
                         kOrder, true, state_only, kPrec);
    for (int z = 0; z < flow::kDim; ++z) {
      EXPECT_TRUE(arb_equal(state_only.gradient(1, z, kOrder), centre.gradient(1, z, kOrder)));
    }
  }
}

}  // namespace
}  // namespace check
