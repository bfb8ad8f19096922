// Time per period map of the checker for boxes of half-width r around fixed centres, without and
// with step records, and as counters the number of integration steps and step records and the
// widths of the image (angle, velocity; -1 when not validated).
#include <benchmark/benchmark.h>

#include <string>

#include "check/flow/integrate.h"
#include "check/flow/period_map.h"
#include "check/flow/settings.h"

namespace {

struct Centre {
  double a, w;
};
constexpr Centre kCentres[] = {{0.5, 0.3}, {2.4, -0.2}, {3.0, 1.0}, {4.5, -1.5}, {1.0, 1.8}};
constexpr double kRadii[] = {5e-5, 5e-4, 5e-3, 5e-2};

void BM_PeriodMap(benchmark::State& state) {
  const Centre c = kCentres[state.range(0)];
  const double r = kRadii[state.range(1)];
  const bool with_steps = state.range(2) != 0;
  check::PeriodImage image;
  for (auto _ : state) {
    image = check::EnclosePeriodMap({c.a - r, c.a + r}, {c.w - r, c.w + r}, with_steps);
    benchmark::DoNotOptimize(image);
  }
  const check::flow::Oscillator pendulum(check::flow::Restoring::kSine, 64);
  check::flow::FlowResult flow;
  check::flow::Integrate(pendulum, check::flow::DefaultFlowSettings(), {c.a - r, c.a + r},
                         {c.w - r, c.w + r}, pendulum.period(), false, flow);
  state.counters["steps"] = static_cast<double>(flow.step_count);
  state.counters["records"] = static_cast<double>(image.steps.size());
  state.counters["width_angle"] = image.ok ? image.angle.hi - image.angle.lo : -1.0;
  state.counters["width_vel"] = image.ok ? image.velocity.hi - image.velocity.lo : -1.0;
  state.SetLabel("(" + std::to_string(c.a).substr(0, 4) + "," + std::to_string(c.w).substr(0, 4) +
                 ") r=" + std::to_string(r) + (with_steps ? " with steps" : ""));
}
BENCHMARK(BM_PeriodMap)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// A state box of half-width 5e-4 around (2.4, -0.2) for parameter boxes c in 0.1 +- w/2,
// A in 1 +- w/2 (w = 0: the doubles around 1/10 and A = 1, the default box), the parameters
// tracked in the set (1) or as interval coefficients only (0); counters: image widths and the
// damping's share of the image.
void BM_PeriodMapParameters(benchmark::State& state) {
  constexpr double kWidths[] = {0.0, 1e-5, 1e-4, 1e-3, 1e-2};
  const double w = kWidths[state.range(0)];
  check::flow::FlowSettings settings = check::flow::DefaultFlowSettings();
  if (state.range(1) == 0) settings.track_parameters_from = 1e300;
  const check::FlowParameters box =
      w == 0 ? check::FlowParameters{{0x1.9999999999999p-4, 0x1.999999999999ap-4}, {1.0, 1.0}}
             : check::FlowParameters{{0.1 - w / 2, 0.1 + w / 2}, {1.0 - w / 2, 1.0 + w / 2}};
  constexpr double r = 5e-4;
  check::PeriodImage image;
  for (auto _ : state) {
    image = check::flow::EnclosePeriodMapWith(settings, {2.4 - r, 2.4 + r}, {-0.2 - r, -0.2 + r}, box, false);
    benchmark::DoNotOptimize(image);
  }
  state.counters["width_angle"] = image.ok ? image.angle.hi - image.angle.lo : -1.0;
  state.counters["width_vel"] = image.ok ? image.velocity.hi - image.velocity.lo : -1.0;
  state.counters["share_c"] = image.shares[2];
  state.SetLabel("w=" + std::to_string(w) + (state.range(1) ? " tracked" : " coefficients"));
}
BENCHMARK(BM_PeriodMapParameters)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The whole starting box: must give up quickly.
void BM_PeriodMapStartingBox(benchmark::State& state) {
  check::PeriodImage image;
  for (auto _ : state) {
    image = check::EnclosePeriodMap({0.0, 6.28}, {-2.0, 2.0}, false);
    benchmark::DoNotOptimize(image);
  }
  state.counters["ok"] = image.ok ? 1 : 0;
  state.SetLabel(image.why);
}
BENCHMARK(BM_PeriodMapStartingBox)->Unit(benchmark::kMicrosecond);

// A point start with the tight settings used for the 30-digit comparisons.
void BM_PeriodMapTightPoint(benchmark::State& state) {
  check::PeriodImage image;
  for (auto _ : state) {
    image = check::flow::EnclosePeriodMapWith(check::flow::TightFlowSettings(), {2.4, 2.4},
                                              {-0.2, -0.2}, true);
    benchmark::DoNotOptimize(image);
  }
  state.counters["steps"] = static_cast<double>(image.steps.size());
}
BENCHMARK(BM_PeriodMapTightPoint)->Unit(benchmark::kMicrosecond);

}  // namespace
