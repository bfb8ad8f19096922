// What rank 0 of pendulum_scan_mpi can serve: cells handed out and results
// taken back per second, with worker ranks whose stand-in prover returns at
// once. Run under mpirun (rank 0 runs the benchmarks, the others answer):
//   mpirun -np 5 build/bench/mpi/mpi_handout_bench
// Each iteration is one cell: rank 0 waits for a result, decodes its journal
// line, queues four halves, takes the next cell and sends it; every worker
// has one cell in flight. The second benchmark also appends the journal line
// (written at once and synchronised to the disk by the journal writer's thread, as the scan does).
// The last two measure what a rank costs its core while it waits 50 ms for a
// message that does not come (rank 0 while every worker proves): its CPU time
// with the scan's growing pause and with a fixed pause of 0.1 ms.
#include <benchmark/benchmark.h>
#include <mpi.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "scan/journal.h"
#include "scan/cell_queue.h"
#include "scan/mpi/rank_link.h"
#include "scan/mpi/rank_messages.h"

namespace {

int g_ranks = 1;

// A result as a cell of all ten statements that fails at the fourth.
ResultMessage ResultOf(const CellId& id) {
  ResultMessage r;
  r.id = id;
  r.record.id = id;
  r.record.damping = {0.1, 0.10000000000000002};
  r.record.forcing = {0.99, 1.0};
  r.record.examined = 123456;
  r.record.cpu_seconds = 12.5;
  r.record.wall_seconds = 3.25;
  const char* names[] = {"Cond11", "Cond12", "Cond13", "Cond14", "Cond21", "Cond22", "Cond31", "Cond32", "Cond33", "Cond4"};
  for (int k = 0; k < 10; ++k) r.record.statements.push_back({names[k], k < 3 ? "proved" : k == 3 ? "failed" : "skipped"});
  r.record.first_failed = "Cond14";
  r.record.failed_box = {{1.0, 1.0078125}, {-0.5, -0.49609375}, {0.1, 0.10000000000000002}, {0.99, 1.0}};
  return r;
}

// Answers at once, waiting by spinning (the scan's worker polls with a growing
// pause instead, PollPause): what is measured is rank 0.
void Worker() {
  RankMessage message;
  while (true) {
    while (!ReceiveWaiting(&message)) {
    }
    if (message.tag != kCellTag) break;
    CellId id;
    ReadCellName(message.text, &id);
    SendToRank(0, kResultTag, EncodeResult(ResultOf(id)));
  }
}

void HandOut(benchmark::State& state, bool journal_lines) {
  CellQueue queue;
  long next = 0;
  const auto add_four = [&queue, &next] {
    for (int k = 0; k < 4; ++k, ++next) queue.Add(CellId{3, next / 1000, next % 1000}, 1.0 * (next % 7));
  };
  add_four();
  for (int rank = 1; rank < g_ranks; ++rank) {
    if (queue.empty()) add_four();
    SendToRank(rank, kCellTag, CellName(queue.Take()));
  }
  char path[] = "/tmp/handout-journal-XXXXXX";
  const int fd = mkstemp(path);
  JournalWriter journal;
  std::string why;
  if (fd < 0 || !journal.Open(path, 0, &why)) state.SkipWithError("no journal file");
  for (auto _ : state) {
    RankMessage message;
    while (!ReceiveWaiting(&message)) {
    }
    ResultMessage result;
    if (!DecodeResult(message.text, &result)) state.SkipWithError("damaged result");
    if (journal_lines && !journal.Append(JournalCellLine(result.record), &why)) state.SkipWithError(why.c_str());
    add_four();
    SendToRank(message.source, kCellTag, CellName(queue.Take()));
  }
  for (int rank = 1; rank < g_ranks; ++rank) {  // the cells still in flight
    RankMessage message;
    while (!ReceiveWaiting(&message)) {
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["workers"] = g_ranks - 1;
  if (fd >= 0) close(fd);
  std::remove(path);
}

constexpr double kIdleSeconds = 0.05;
constexpr int kNoSuchTag = 99;

void BM_IdleWaitWithPollPause(benchmark::State& state) {
  RankMessage message;
  for (auto _ : state) benchmark::DoNotOptimize(ReceiveTagWithin(kNoSuchTag, kIdleSeconds, &message));
}

void BM_IdleWaitPollingEvery100us(benchmark::State& state) {
  RankMessage message;
  for (auto _ : state) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kIdleSeconds);
    while (std::chrono::steady_clock::now() < deadline && !ReceiveWaiting(&message)) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
}

void BM_HandOutCells(benchmark::State& state) { HandOut(state, false); }
void BM_HandOutCellsAndJournal(benchmark::State& state) { HandOut(state, true); }
BENCHMARK(BM_HandOutCells)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_HandOutCellsAndJournal)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_IdleWaitWithPollPause)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_IdleWaitPollingEvery100us)->MinTime(1.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  MPI_Init(&argc, &argv);
  int rank = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &g_ranks);
  if (rank != 0) {
    Worker();
  } else {
    if (g_ranks < 2) {
      std::fprintf(stderr, "mpi_handout_bench: needs at least 2 ranks (mpirun -np N)\n");
    } else {
      benchmark::Initialize(&argc, argv);
      benchmark::RunSpecifiedBenchmarks();
    }
    for (int worker = 1; worker < g_ranks; ++worker) SendToRank(worker, kQuitTag, "");
  }
  MPI_Finalize();
  return 0;
}
