// Where a proof's time goes: one flow-map evaluation, the predicates on a box
// and its image, one drawing line, and the driver's own bookkeeping per box.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "catalogue/cond_cons.h"
#include "draw/draw_io.h"
#include "flow/flow_map.h"
#include "proof/parameter_text.h"
#include "proof/prove_statement.h"

namespace {

// A box across side BC of L, typical of the boxes statement 1 settles.
const SearchingArea kBox(INTERVAL(2.1, 2.14), INTERVAL(-0.38, -0.34));

// Sends standard output to /dev/null while alive: the solver reports every call.
class QuietStdout {
 public:
  QuietStdout() {
    std::cout.flush();
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
  }
  ~QuietStdout() {
    std::cout.flush();
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

void BM_MapOneBox(benchmark::State& state) {
  Init();
  QuietStdout quiet;
  for (auto _ : state) benchmark::DoNotOptimize(Map(kBox, 1, 0));
}
BENCHMARK(BM_MapOneBox)->Unit(benchmark::kMillisecond);

void BM_ConditionAndConsequence(benchmark::State& state) {
  Init();
  SearchingArea image;
  {
    QuietStdout quiet;
    image = Map(kBox, 1, 0);
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(PendulumCondition11(kBox));
    benchmark::DoNotOptimize(PendulumConsequence11(image));
  }
}
BENCHMARK(BM_ConditionAndConsequence);

void BM_DrawBoxLine(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "proof_bench.ps").string();
  {
    DrawIO out(path.c_str());
    for (auto _ : state) out << kBox;
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_DrawBoxLine);

// The driver alone: a map that returns the state part of the box itself, a
// Condition that holds everywhere and a Consequence that settles boxes
// narrower than 1/128 (32767 boxes examined), with all four drawings and the
// certificate written. The argument is the number of jobs: with more than one
// the map costs nothing, so the time is what the calling thread spends per box
// (waiting, delivering, writing).
thread_local SearchingArea g_last_box;
SearchingArea IdentityMap(SearchingArea box, int, int) {
  g_last_box = box;
  return SearchingArea(box(1), box(2));
}
SearchingArea UnitBox() { return SearchingArea(INTERVAL(0.0, 1.0), INTERVAL(0.0, 1.0)); }
bool Always(SearchingArea) { return true; }
bool Narrow(SearchingArea image) { return Diam(image(1)) <= 1.0 / 128 && Diam(image(2)) <= 1.0 / 128; }
bool Coarse(SearchingArea image) { return Diam(image(1)) <= 1.0 / 32 && Diam(image(2)) <= 1.0 / 32; }
// The damping widens the image as twice its side: it is cut whenever that
// exceeds the state sides, so each state box has several parameter pieces.
Widening DampingWidening() {
  return {Diam(g_last_box(1)), Diam(g_last_box(2)), 2 * Diam(g_last_box(3)), 0.0};
}

void RunDriver(benchmark::State& state, BoxMap map, StatementPredicates predicates,
               const PendulumParameters& parameters) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "proof_bench";
  std::filesystem::create_directories(dir / "Result");
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  RunSettings settings;
  settings.jobs = static_cast<int>(state.range(0));
  settings.parameters = parameters;
  settings.reports = false;
  long boxes = 0;
  for (auto _ : state) boxes += ProveStatement(map, UnitBox, predicates, "Bench", 0, settings).examined;
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
  state.SetItemsProcessed(boxes);
  state.counters["boxes"] = static_cast<double>(boxes) / static_cast<double>(state.iterations());
}

void BM_DriverPerBox(benchmark::State& state) { RunDriver(state, IdentityMap, {Always, Narrow}, DefaultParameters()); }
BENCHMARK(BM_DriverPerBox)->Arg(1)->Arg(4)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same over damping [0.1, 0.225] with boxes settled at 1/32.
void BM_DriverPerParameterBox(benchmark::State& state) {
  RunDriver(state, BoxMap(IdentityMap, DampingWidening), {Always, Coarse}, {INTERVAL(0.1, 0.225), INTERVAL(1.0)});
}
BENCHMARK(BM_DriverPerParameterBox)->Arg(1)->Arg(4)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
