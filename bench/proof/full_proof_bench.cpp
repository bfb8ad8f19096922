// Wall time of the ten statements with 1, 2, 4, 8 and all workers. The sink
// writes every box's report into a stream that discards it, as the program
// writes it to standard output; no drawings.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

#include "catalogue/cond_cons.h"
#include "flow/flow_map.h"
#include "proof/bisection.h"
#include "proof/parallel_bisection.h"
#include "proof/statement_groups.h"

namespace {

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

class DiscardingSink : public BisectionSink {
 public:
  void Examined(const ExaminedBox& e) override {
    out_ << e.report << e.messages;
    ++boxes_;
  }
  long boxes() const { return boxes_; }

 private:
  NullBuffer buffer_;
  std::ostream out_{&buffer_};
  long boxes_ = 0;
};

void BM_TenStatements(benchmark::State& state) {
  Init();
  const int jobs = static_cast<int>(state.range(0));
  long boxes = 0;
  for (auto _ : state) {
    for (const StatementGroup& group : StatementGroups()) {
      for (const Statement& s : group.statements) {
        DiscardingSink sink;
        Bisect(Map, PendulumStartingArea(), {s.condition, s.consequence}, 0, jobs, sink);
        boxes += sink.boxes();
      }
    }
  }
  state.counters["boxes"] = static_cast<double>(boxes) / static_cast<double>(state.iterations());
  state.counters["workers"] = jobs > 0 ? jobs : AllCores();
}
// 0: every core.
BENCHMARK(BM_TenStatements)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
