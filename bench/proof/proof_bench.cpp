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

// The driver alone: a map that returns the box itself, a Condition that holds
// everywhere and a Consequence that settles boxes narrower than 1/64, so the
// unit box is cut into 64 x 64 leaves (8191 boxes examined).
SearchingArea IdentityMap(SearchingArea box, int, int) { return box; }
SearchingArea UnitBox() { return SearchingArea(INTERVAL(0.0, 1.0), INTERVAL(0.0, 1.0)); }
bool Always(SearchingArea) { return true; }
bool Narrow(SearchingArea image) { return Diam(image(1)) <= 1.0 / 64 && Diam(image(2)) <= 1.0 / 64; }

void BM_DriverPerBox(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "proof_bench";
  std::filesystem::create_directories(dir / "Result");
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  for (auto _ : state) benchmark::DoNotOptimize(ProveStatement(IdentityMap, UnitBox, Always, Narrow, "Bench", 0));
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
  state.SetItemsProcessed(state.iterations() * 8191);
}
BENCHMARK(BM_DriverPerBox)->Unit(benchmark::kMillisecond);

}  // namespace
