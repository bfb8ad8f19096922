// The flow map with interval parameters against the point-parameter map of
// the same state box.
//
// BM_ParameterCost/<centre>: r = 5e-4, c in 0.1 +- 1e-4 and A in 1 +- 1e-4
// (five-dimensional solver) against c = 0.1, A = 1 as constants (the
// three-dimensional one); every iteration maps the box once each way, so the
// two are timed interleaved in the same run. Counters: microseconds of each,
// their ratio, and the steps of each.
//
// BM_ParameterTightness/<centre>/<r>/<d>: state half-width r in {5e-5, 5e-4,
// 5e-3}, parameter half-width d in {1e-5, 1e-4, 1e-3} (c and A together).
// Each image component's width over the width of the hull of true end
// states, sampled by high-precision trajectories on a grid of 5 x 5 states
// times 3 x 3 parameters (MPFR, 256 bits; computed on one thread per
// parameter point, outside the timing), for the parameter box and, with the centre's 5 x 5
// states alone, for the point parameters; `quotient` is the larger of the
// two components' parameter ratio over point ratio (target: at most 1.25).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <future>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "flow/period_map.h"
#include "flow/solution.h"
#include "tests/flow/support/parameter_grid.h"

namespace {

struct Centre {
  double a, w;
};
constexpr Centre kCentres[] = {{0.5, 0.3}, {2.4, -0.2}, {3.0, 1.0}, {4.5, -1.5}, {1.0, 1.8}};
constexpr double kStateRadii[] = {5e-5, 5e-4, 5e-3};
constexpr double kParameterRadii[] = {1e-5, 1e-4, 1e-3};

class DiscardCout {
 public:
  DiscardCout() : old_(std::cout.rdbuf(sink_.rdbuf())) {}
  ~DiscardCout() { std::cout.rdbuf(old_); }
  void Clear() { sink_.str(std::string()); }

 private:
  std::ostringstream sink_;
  std::streambuf* old_;
};

double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

SearchingArea Around(const Centre& c, double r) {
  return SearchingArea(INTERVAL(c.a - r, c.a + r), INTERVAL(c.w - r, c.w + r));
}

std::string Label(const Centre& c) {
  return "(" + std::to_string(c.a).substr(0, 4) + "," + std::to_string(c.w).substr(0, 4) + ")";
}

void BM_ParameterCost(benchmark::State& state) {
  const Centre c = kCentres[state.range(0)];
  const SearchingArea box = Around(c, 5e-4);
  PeriodMap point({INTERVAL(0.1), INTERVAL(1.0)});
  PeriodMap interval(ParameterBox(0.1, 1e-4, 1.0, 1e-4));
  DiscardCout quiet;
  double point_s = 0.0, interval_s = 0.0;
  size_t point_steps = 0, interval_steps = 0;
  for (auto _ : state) {
    double t = ThreadSeconds();
    benchmark::DoNotOptimize(point.Map(box, 1, 0));
    point_steps = Solutions.size();
    point_s += ThreadSeconds() - t;
    t = ThreadSeconds();
    benchmark::DoNotOptimize(interval.Map(box, 1, 0));
    interval_steps = Solutions.size();
    interval_s += ThreadSeconds() - t;
    quiet.Clear();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["point_us"] = 1e6 * point_s / n;
  state.counters["param_us"] = 1e6 * interval_s / n;
  state.counters["ratio"] = interval_s / point_s;
  state.counters["point_steps"] = static_cast<double>(point_steps);
  state.counters["param_steps"] = static_cast<double>(interval_steps);
  state.SetLabel(Label(c));
}
BENCHMARK(BM_ParameterCost)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// Hull widths (angle, velocity) of the end states over the grid, the
// parameter points shared out over threads.
std::array<double, 2> HullWidths(const SearchingArea& box, const PendulumParameters& p) {
  std::vector<std::future<std::vector<ReferenceEnd>>> parts;
  const int n = IsThin(p.damping) && IsThin(p.forcing) ? 1 : 3;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const PendulumParameters q{INTERVAL(n == 1 ? Mid(p.damping) : GridPoint(p.damping, i, 3)),
                                 INTERVAL(n == 1 ? Mid(p.forcing) : GridPoint(p.forcing, j, 3))};
      parts.push_back(std::async(std::launch::async, [box, q] { return ReferenceEnds(box, 5, q, 1, false); }));
    }
  std::vector<ReferenceEnd> ends;
  for (auto& f : parts) {
    std::vector<ReferenceEnd> e = f.get();
    ends.insert(ends.end(), e.begin(), e.end());
  }
  return {HullWidth(ends, 1), HullWidth(ends, 2)};
}

void BM_ParameterTightness(benchmark::State& state) {
  const Centre c = kCentres[state.range(0)];
  const double r = kStateRadii[state.range(1)], d = kParameterRadii[state.range(2)];
  const SearchingArea box = Around(c, r);
  const PendulumParameters centre{INTERVAL(0.1), INTERVAL(1.0)};
  const PendulumParameters p = ParameterBox(0.1, d, 1.0, d);
  PeriodMap point(centre), interval(p);
  DiscardCout quiet;
  SearchingArea point_image, interval_image;
  for (auto _ : state) {
    point_image = point.Map(box, 1, 0);
    interval_image = interval.Map(box, 1, 0);
    quiet.Clear();
  }
  if (Dimension(point_image) != 2 || Dimension(interval_image) != 2) {
    state.SkipWithError("a map stopped short");
    return;
  }
  const std::array<double, 2> point_hull = HullWidths(box, centre);
  const std::array<double, 2> interval_hull = HullWidths(box, p);
  double quotient = 0.0;
  const char* names[2] = {"angle", "vel"};
  for (int i = 0; i < 2; ++i) {
    const double point_ratio = Diam(point_image(i + 1)) / point_hull[i];
    const double interval_ratio = Diam(interval_image(i + 1)) / interval_hull[i];
    state.counters[std::string(names[i]) + "_point"] = point_ratio;
    state.counters[std::string(names[i]) + "_param"] = interval_ratio;
    quotient = std::max(quotient, interval_ratio / point_ratio);
  }
  state.counters["quotient"] = quotient;
  state.SetLabel(Label(c) + " r=" + std::to_string(r).substr(0, 6) + " d=" + std::to_string(d).substr(0, 6));
}
BENCHMARK(BM_ParameterTightness)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
