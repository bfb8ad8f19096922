// Time per Map call for boxes of half-width r around fixed centres, with the
// number of accepted steps and the widths of the image as counters. The
// solver's report is formatted into a discarded stream (part of the cost).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <sstream>

#include "bench/flow/point_floor.h"

#include "flow/flow_map.h"
#include "flow/solution.h"

namespace {

struct Centre {
  double a, w;
};
constexpr Centre kCentres[] = {{0.5, 0.3}, {2.4, -0.2}, {3.0, 1.0}, {4.5, -1.5}, {1.0, 1.8}};
constexpr double kRadii[] = {5e-6, 5e-5, 5e-4, 5e-3, 5e-2};

class DiscardCout {
 public:
  DiscardCout() : old_(std::cout.rdbuf(sink_.rdbuf())) {}
  ~DiscardCout() { std::cout.rdbuf(old_); }
  void Clear() { sink_.str(std::string()); }

 private:
  std::ostringstream sink_;
  std::streambuf* old_;
};

void Record(benchmark::State& state, const SearchingArea& image) {
  state.counters["steps"] = static_cast<double>(Solutions.size());
  state.counters["width_angle"] = Dimension(image) == 2 ? Diam(image(1)) : -1.0;
  state.counters["width_vel"] = Dimension(image) == 2 ? Diam(image(2)) : -1.0;
}

double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// Median processor time of the floor map at (a, w) over a few batches, in the
// same process as the Map it is compared with.
double FloorSeconds(double a, double w) {
  constexpr int kBatches = 7, kCalls = 50;
  double t[kBatches];
  for (double& x : t) {
    const double start = ThreadSeconds();
    for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(PointFloorMap(a, w));
    x = (ThreadSeconds() - start) / kCalls;
  }
  std::sort(t, t + kBatches);
  return t[kBatches / 2];
}

void BM_Map(benchmark::State& state) {
  Init();
  const Centre c = kCentres[state.range(0)];
  const double r = kRadii[state.range(1)];
  const SearchingArea box(INTERVAL(c.a - r, c.a + r), INTERVAL(c.w - r, c.w + r));
  DiscardCout quiet;
  SearchingArea image;
  for (auto _ : state) {
    image = Map(box, 1, 0);
    benchmark::DoNotOptimize(image);
    quiet.Clear();
  }
  Record(state, image);
  // Map time over the floor's, both measured in this run.
  const double map_seconds = ThreadSeconds();
  constexpr int kCalls = 20;
  for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(Map(box, 1, 0));
  quiet.Clear();
  state.counters["over_floor"] = (ThreadSeconds() - map_seconds) / kCalls / FloorSeconds(c.a, c.w);
  state.SetLabel("(" + std::to_string(c.a).substr(0, 4) + "," + std::to_string(c.w).substr(0, 4) + ") r=" +
                 std::to_string(r));
}
BENCHMARK(BM_Map)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMicrosecond);

// The floor: a non-rigorous point trajectory with its Jacobian over one period.
void BM_PointFloor(benchmark::State& state) {
  const Centre c = kCentres[state.range(0)];
  PointFloorResult r{};
  for (auto _ : state) {
    r = PointFloorMap(c.a, c.w);
    benchmark::DoNotOptimize(r);
  }
  state.counters["steps"] = r.steps;
}
BENCHMARK(BM_PointFloor)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The whole starting box: a wide enclosure or "Eroor", quickly.
void BM_MapStartingBox(benchmark::State& state) {
  Init();
  const SearchingArea box(INTERVAL(0.0, 6.28), INTERVAL(-2.0, 2.0));
  DiscardCout quiet;
  std::ostringstream err;
  std::streambuf* old_err = std::cerr.rdbuf(err.rdbuf());
  SearchingArea image;
  for (auto _ : state) {
    image = Map(box, 1, 0);
    benchmark::DoNotOptimize(image);
    quiet.Clear();
    err.str(std::string());
  }
  std::cerr.rdbuf(old_err);
  Record(state, image);
}
BENCHMARK(BM_MapStartingBox)->Unit(benchmark::kMillisecond);

}  // namespace
