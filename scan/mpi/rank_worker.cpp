#include "scan/mpi/rank_worker.h"

#include <sched.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <iostream>
#include <mutex>
#include <thread>

#include "proof/interrupt.h"
#include "scan/cell_store.h"
#include "scan/mpi/rank_link.h"
#include "scan/mpi/rank_messages.h"

namespace {

constexpr int kDamagedMessage = 2;
constexpr double kQuitWaitSeconds = 10;

// Falls back to SIGINT when no signal is recorded: SIGINT (2) gives 130, SIGTERM (15) gives 143.
int InterruptStatus() { return 128 + (InterruptSignal() == 0 ? SIGINT : InterruptSignal()); }

ScanRunSettings SettingsOf(const ScanMessage& scan, const CellProver& prover) {
  ScanRunSettings settings;
  settings.out_dir = scan.out_dir;
  settings.chosen = scan.chosen;
  settings.only.insert(scan.only.begin(), scan.only.end());
  settings.prover = prover;
  settings.prover_jobs = scan.prover_jobs;
  settings.every_statement = scan.every_statement;
  settings.refute = scan.refute;
  return settings;
}

// mpirun binds a rank to one core when it starts two ranks or fewer (and to
// PE cores with --map-by slot:PE=N); --jobs threads on fewer cores only queue.
void WarnOfFewerCoresThanJobs(int rank, int jobs) {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof(cores), &cores) != 0 || jobs <= CPU_COUNT(&cores)) return;
  std::cerr << "pendulum_scan_mpi: rank " << rank << " may run on " << CPU_COUNT(&cores) << " cores, fewer than --jobs "
            << jobs << " (mpirun: --bind-to none, or --map-by slot:PE=" << jobs << ")\n";
}

// Tells rank 0 every kAliveIntervalSeconds that this rank lives, from its
// own thread, so that a long cell does not look like a dead rank.
class AliveSignal {
 public:
  AliveSignal() : thread_([this] { Run(); }) {}
  AliveSignal(const AliveSignal&) = delete;
  AliveSignal& operator=(const AliveSignal&) = delete;
  ~AliveSignal() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

 private:
  void Run() {
    const auto interval = std::chrono::duration<double>(kAliveIntervalSeconds);
    // The predicate tells a timeout from a stop: false after a full interval sends the message,
    // true ends the loop. The first message therefore goes out one interval after the start.
    std::unique_lock<std::mutex> lock(mutex_);
    while (!changed_.wait_for(lock, interval, [this] { return stop_; })) SendToRank(0, kAliveTag, "");
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  // Declared last because members are initialized in this order: Run() uses the mutex, the
  // condition and stop_ as soon as the thread starts.
  std::thread thread_;
};

int Quit(const RankMessage& message, bool* finalize) {
  *finalize = message.text != kQuitWithoutFinalize;
  return 0;
}

// After an interrupt: the work folder is gone; the rank waits for rank 0's
// end of the scan (at most kQuitWaitSeconds), so that mpirun, which ends the
// whole job once one rank ends with another status than 0, lets rank 0 finish
// the journal and the other workers their folders first.
int Interrupted(const std::string& out_dir, bool* finalize) {
  RemoveEmptyWorkRoot(out_dir);
  RankMessage message;
  if (ReceiveTagWithin(kQuitTag, kQuitWaitSeconds, &message)) Quit(message, finalize);
  return InterruptStatus();
}

}  // namespace

int RunCellWorker(int rank, const CellProver& prover, bool* finalize) {
  *finalize = false;
  InstallInterruptHandlers();
  RankMessage message;
  if (!ReceiveUnlessInterrupted(&message)) return InterruptStatus();
  if (message.tag == kQuitTag) return Quit(message, finalize);
  ScanMessage scan;
  if (message.tag != kScanTag || !DecodeScan(message.text, &scan)) return kDamagedMessage;
  WarnOfFewerCoresThanJobs(rank, scan.prover_jobs);
  const ScanGeometry geometry(scan.damping, scan.forcing, scan.n, scan.m, scan.deepest);
  const ScanRunSettings settings = SettingsOf(scan, prover);
  const AliveSignal alive;
  SendToRank(0, kReadyTag, "");
  while (true) {
    if (!ReceiveUnlessInterrupted(&message)) return Interrupted(scan.out_dir, finalize);
    if (message.tag == kQuitTag) return Quit(message, finalize);
    ResultMessage result;
    if (message.tag != kCellTag || !ReadCellName(message.text, &result.id) || !geometry.Contains(result.id)) {
      return kDamagedMessage;
    }
    result.end = ProveScanCell(geometry, settings, result.id, scan.prover_jobs, &result.record, &result.why);
    SendToRank(0, kResultTag, EncodeResult(result));
    if (result.end == ScanEnd::kInterrupted) return Interrupted(scan.out_dir, finalize);
  }
}
