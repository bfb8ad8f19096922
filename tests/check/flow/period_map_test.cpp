// The pendulum's period map: containment of 30-digit reference end states, tightness, sub-boxes,
// step enclosures against point trajectories, wide and bad boxes, concurrent calls.
#include "check/flow/period_map.h"

#include <arb.h>
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "check/flow/integrate.h"
#include "check/flow/settings.h"
#include "reference_data.h"
#include "rk4_pendulum.h"
#include "zonotope_membership.h"

namespace check {
namespace {

constexpr double kTwoPiUp = 6.2831853071795872;  // the double just above 2*pi

bool Inside(Range inner, Range outer) { return outer.lo <= inner.lo && inner.hi <= outer.hi; }

// The reference ball lies in [r.lo, r.hi].
bool HoldsReference(Range r, const std::string& decimal) {
  arb_t ref, lo, hi;
  arb_init(ref);
  arb_init(lo);
  arb_init(hi);
  flow::testing::ReferenceBall(ref, decimal, 128);
  arb_set_d(lo, r.lo);
  arb_set_d(hi, r.hi);
  const bool ok = arb_le(lo, ref) && arb_le(ref, hi);
  arb_clear(ref);
  arb_clear(lo);
  arb_clear(hi);
  return ok;
}

struct Centre {
  double angle, velocity;
  // The prover's image widths (angle, velocity) for half-widths 5e-5, 5e-4, 5e-3.
  double widths[3][2];
};
const Centre kCentres[] = {
    {0.5, 0.3, {{5.904e-4, 4.289e-4}, {5.928e-3, 4.311e-3}, {6.181e-2, 4.531e-2}}},
    {2.4, -0.2, {{6.625e-4, 3.882e-4}, {6.885e-3, 3.977e-3}, {9.496e-2, 5.044e-2}}},
    {3.0, 1.0, {{1.452e-4, 3.248e-4}, {1.488e-3, 3.291e-3}, {1.937e-2, 3.748e-2}}},
    {4.5, -1.5, {{6.111e-4, 3.328e-5}, {6.141e-3, 3.579e-4}, {6.407e-2, 5.894e-3}}},
    {1.0, 1.8, {{5.037e-4, 2.131e-5}, {5.064e-3, 2.467e-4}, {5.325e-2, 5.751e-3}}},
};
constexpr double kRadii[] = {5e-5, 5e-4, 5e-3};

// Images hold the reference end states of the starts in the box, at most twice as wide as the
// prover's images.
TEST(PeriodMap, ImagesHoldReferenceEndStatesAndStayNarrow) {
  const auto refs = flow::testing::LoadEndStates();
  for (const Centre& c : kCentres) {
    for (int k = 0; k < 3; ++k) {
      const double r = kRadii[k];
      const Range angle{c.angle - r, c.angle + r}, velocity{c.velocity - r, c.velocity + r};
      SCOPED_TRACE(::testing::Message() << "(" << c.angle << ", " << c.velocity << ") r=" << r);
      const PeriodImage image = EnclosePeriodMap(angle, velocity, false);
      ASSERT_TRUE(image.ok) << image.why;
      int inside = 0;
      for (const auto& ref : refs) {
        if (ref.angle < angle.lo || ref.angle > angle.hi) continue;
        if (ref.velocity < velocity.lo || ref.velocity > velocity.hi) continue;
        ++inside;
        EXPECT_TRUE(HoldsReference(image.angle, ref.angle_end)) << "reference " << ref.idx;
        EXPECT_TRUE(HoldsReference(image.velocity, ref.velocity_end)) << "reference " << ref.idx;
      }
      EXPECT_GE(inside, 1);
      EXPECT_LE(image.angle.hi - image.angle.lo, 2 * c.widths[k][0]);
      EXPECT_LE(image.velocity.hi - image.velocity.lo, 2 * c.widths[k][1]);
    }
  }
}

// Point starts with the tight settings: images narrower than 1e-26 that hold the references
// (which carry the exact damping 1/10 and period 2*pi, so a rounded constant shows).
TEST(PeriodMap, TightPointImagesHoldTheReferences) {
  const auto refs = flow::testing::LoadEndStates();
  ASSERT_GE(refs.size(), 100u);
  for (size_t i = 0; i < refs.size(); i += 6) {
    const auto& ref = refs[i];
    SCOPED_TRACE(::testing::Message() << "reference " << ref.idx);
    const PeriodImage image = flow::EnclosePeriodMapWith(
        flow::TightFlowSettings(), {ref.angle, ref.angle}, {ref.velocity, ref.velocity}, false);
    ASSERT_TRUE(image.ok) << image.why;
    EXPECT_TRUE(HoldsReference(image.angle, ref.angle_end));
    EXPECT_TRUE(HoldsReference(image.velocity, ref.velocity_end));
  }
  // Tightness on the ball level: a double range cannot show it.
  const flow::Oscillator pendulum(flow::Restoring::kSine, 128);
  flow::FlowResult result;
  flow::Integrate(pendulum, flow::TightFlowSettings(), {2.4, 2.4}, {-0.2, -0.2}, pendulum.period(),
                  false, result);
  ASSERT_TRUE(result.ok);
  for (int c = 0; c < flow::kDim; ++c) EXPECT_LT(mag_get_d(arb_radref(result.end[c])), 1e-26);
}

// The zonotope of the final set holds the reference end states of the starts in the box.
TEST(PeriodMap, ZonotopeHoldsReferenceEndStates) {
  const auto refs = flow::testing::LoadEndStates();
  arb_t angle, velocity;
  arb_init(angle);
  arb_init(velocity);
  for (const Centre& c : kCentres) {
    for (double r : {5e-4, 5e-3, 2e-2}) {
      SCOPED_TRACE(::testing::Message() << "(" << c.angle << ", " << c.velocity << ") r=" << r);
      const Range a{c.angle - r, c.angle + r}, v{c.velocity - r, c.velocity + r};
      const PeriodImage image = EnclosePeriodMap(a, v, false);
      ASSERT_TRUE(image.ok) << image.why;
      ASSERT_TRUE(image.zonotope.ok);
      flow::testing::ZonotopeMembership member(image.zonotope);
      int inside = 0;
      for (const auto& ref : refs) {
        if (ref.angle < a.lo || ref.angle > a.hi || ref.velocity < v.lo || ref.velocity > v.hi) continue;
        ++inside;
        flow::testing::ReferenceBall(angle, ref.angle_end, 128);
        flow::testing::ReferenceBall(velocity, ref.velocity_end, 128);
        EXPECT_TRUE(member.Holds(angle, velocity)) << "reference " << ref.idx;
      }
      EXPECT_GE(inside, 1);
    }
  }
  arb_clear(angle);
  arb_clear(velocity);
}

// The image of each quarter of a box lies in the image of the box.
TEST(PeriodMap, SubBoxImagesLieInTheBoxImage) {
  constexpr double r = 5e-3;
  for (const Centre& c : kCentres) {
    const PeriodImage whole =
        EnclosePeriodMap({c.angle - r, c.angle + r}, {c.velocity - r, c.velocity + r}, false);
    ASSERT_TRUE(whole.ok);
    for (int qa = 0; qa < 2; ++qa) {
      for (int qv = 0; qv < 2; ++qv) {
        const Range a{c.angle - r + qa * r, c.angle + qa * r};
        const Range v{c.velocity - r + qv * r, c.velocity + qv * r};
        const PeriodImage part = EnclosePeriodMap(a, v, false);
        ASSERT_TRUE(part.ok);
        EXPECT_TRUE(Inside(part.angle, whole.angle)) << c.angle << " " << qa << qv;
        EXPECT_TRUE(Inside(part.velocity, whole.velocity)) << c.angle << " " << qa << qv;
      }
    }
  }
}

// Point trajectory sampled at 4000 equal times over the period.
struct State {
  long double t, x, v;
};
std::vector<State> PointTrajectory(double x0, double v0) {
  constexpr int kSamples = 4000;
  const long double two_pi = 6.283185307179586476925286766559L;
  std::vector<State> out{{0, x0, v0}};
  long double x = x0, v = v0;
  for (int i = 0; i < kSamples; ++i) {
    flow::testing::Rk4Pendulum(two_pi * i / kSamples, two_pi / kSamples, x, v);
    out.push_back({two_pi * (i + 1) / kSamples, x, v});
  }
  return out;
}

// Step enclosures: consecutive from 0 past 2*pi, and every point trajectory from the box lies in
// the enclosure of each step whose time range holds its time. The wide boxes' sets carry large
// nonlinear terms from step to step.
TEST(PeriodMap, StepEnclosuresCoverThePeriodAndHoldPointTrajectories) {
  const auto refs = flow::testing::LoadEndStates();
  for (const Centre& c : kCentres) {
    for (double r : {5e-4, 2e-2}) {
      SCOPED_TRACE(::testing::Message() << "(" << c.angle << ", " << c.velocity << ") r=" << r);
      const PeriodImage image =
          EnclosePeriodMap({c.angle - r, c.angle + r}, {c.velocity - r, c.velocity + r}, true);
      ASSERT_TRUE(image.ok);
      ASSERT_FALSE(image.steps.empty());
      EXPECT_EQ(image.steps.front().time.lo, 0.0);
      for (size_t i = 1; i < image.steps.size(); ++i) {
        EXPECT_LE(image.steps[i].time.lo, image.steps[i - 1].time.hi);
        EXPECT_LT(image.steps[i - 1].time.lo, image.steps[i].time.lo);
      }
      EXPECT_GE(image.steps.back().time.hi, kTwoPiUp);
      EXPECT_TRUE(Inside(image.angle, image.steps.back().angle));
      for (double fa : {-1.0, 0.0, 1.0}) {
        for (double fv : {-1.0, 0.0, 1.0}) {
          const auto path = PointTrajectory(c.angle + fa * r, c.velocity + fv * r);
          if (fa == 0 && fv == 0) {  // the integrator itself against the reference
            for (const auto& ref : refs) {
              if (ref.angle == c.angle && ref.velocity == c.velocity) {
                EXPECT_NEAR(static_cast<double>(path.back().x), std::stod(ref.angle_end), 1e-9);
                EXPECT_NEAR(static_cast<double>(path.back().v), std::stod(ref.velocity_end), 1e-9);
              }
            }
          }
          for (const State& s : path) {
            for (const StepEnclosure& step : image.steps) {
              if (s.t < step.time.lo || s.t > step.time.hi) continue;
              EXPECT_TRUE(step.angle.lo - 1e-9 < s.x && s.x < step.angle.hi + 1e-9)
                  << "t=" << static_cast<double>(s.t);
              EXPECT_TRUE(step.velocity.lo - 1e-9 < s.v && s.v < step.velocity.hi + 1e-9)
                  << "t=" << static_cast<double>(s.t);
            }
          }
        }
      }
    }
  }
}

// Boxes far too wide, and malformed boxes, end with ok = false and a reason, after few steps.
TEST(PeriodMap, WideAndMalformedBoxesFailQuickly) {
  const double nan = std::nan("");
  const struct {
    const char* name;
    Range angle, velocity;
  } cases[] = {
      {"starting box", {0.0, 6.28}, {-2.0, 2.0}}, {"huge box", {-100, 100}, {-100, 100}},
      {"wide velocity", {1.0, 1.0}, {-50, 50}},   {"reversed bounds", {1.0, 0.5}, {0.0, 0.1}},
      {"not a number", {nan, 1.0}, {0.0, 0.1}},   {"infinite", {0.0, INFINITY}, {0.0, 0.1}},
  };
  for (const auto& k : cases) {
    const PeriodImage image = EnclosePeriodMap(k.angle, k.velocity, true);
    EXPECT_FALSE(image.ok) << k.name;
    EXPECT_FALSE(image.why.empty()) << k.name;
    EXPECT_LE(image.steps.size(), 100u) << k.name;
  }
}

// The bounds on the effort end an integration with a reason: the step count, the step floor,
// the halvings of a step whose a priori enclosure fails.
TEST(PeriodMap, EffortBoundsEndTheIntegration) {
  struct Case {
    const char* name;
    flow::FlowSettings settings;
    Range angle, velocity;
    const char* why;
    int max_steps_taken;
  };
  std::vector<Case> cases;
  flow::FlowSettings few = flow::DefaultFlowSettings();
  few.max_steps = 5;
  cases.push_back({"step count", few, {2.4, 2.4}, {-0.2, -0.2}, "too many steps", 5});
  flow::FlowSettings floor = flow::DefaultFlowSettings();
  floor.tolerance = 1e-200;  // trial steps far below the floor
  cases.push_back({"step floor", floor, {2.4, 2.4}, {-0.2, -0.2}, "step below the floor", 0});
  flow::FlowSettings stiff = flow::DefaultFlowSettings();
  stiff.max_halvings = 0;
  stiff.max_step = 6.0;
  stiff.tolerance = 1e300;  // trial step 6, which no a priori enclosure of order 12 passes
  cases.push_back(
      {"halvings", stiff, {2.4, 2.4}, {-0.2, -0.2}, "a priori enclosure not validated", 0});
  const flow::Oscillator pendulum(flow::Restoring::kSine, 64);
  for (const Case& k : cases) {
    flow::FlowResult result;
    flow::Integrate(pendulum, k.settings, k.angle, k.velocity, pendulum.period(), false, result);
    EXPECT_FALSE(result.ok) << k.name;
    EXPECT_EQ(result.why, k.why) << k.name;
    EXPECT_LE(result.step_count, k.max_steps_taken) << k.name;
  }
}

// Concurrent calls give the results of sequential ones, bit for bit.
TEST(PeriodMap, ConcurrentCallsMatchSequentialOnes) {
  std::vector<std::pair<Range, Range>> boxes;
  for (const Centre& c : kCentres) {
    for (double r : {1e-4, 2e-3})
      boxes.push_back({{c.angle - r, c.angle + r}, {c.velocity - r, c.velocity + r}});
  }
  boxes.push_back({{0.0, 6.28}, {-2.0, 2.0}});
  std::vector<PeriodImage> expected;
  for (const auto& b : boxes) expected.push_back(EnclosePeriodMap(b.first, b.second, true));
  constexpr int kThreads = 6;
  std::vector<std::vector<PeriodImage>> got(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      for (size_t j = 0; j < boxes.size(); ++j) {
        const auto& b = boxes[(j + i) % boxes.size()];
        got[i].push_back(EnclosePeriodMap(b.first, b.second, true));
      }
      flint_cleanup();
    });
  }
  for (auto& t : threads) t.join();
  for (int i = 0; i < kThreads; ++i) {
    for (size_t j = 0; j < boxes.size(); ++j) {
      const PeriodImage& e = expected[(j + i) % boxes.size()];
      const PeriodImage& g = got[i][j];
      ASSERT_EQ(g.ok, e.ok);
      EXPECT_EQ(g.why, e.why);
      EXPECT_EQ(g.angle.lo, e.angle.lo);
      EXPECT_EQ(g.angle.hi, e.angle.hi);
      EXPECT_EQ(g.velocity.lo, e.velocity.lo);
      EXPECT_EQ(g.velocity.hi, e.velocity.hi);
      ASSERT_EQ(g.steps.size(), e.steps.size());
      for (size_t s = 0; s < e.steps.size(); ++s) {
        EXPECT_EQ(g.steps[s].time.hi, e.steps[s].time.hi);
        EXPECT_EQ(g.steps[s].angle.lo, e.steps[s].angle.lo);
        EXPECT_EQ(g.steps[s].velocity.hi, e.steps[s].velocity.hi);
      }
    }
  }
}

}  // namespace
}  // namespace check
