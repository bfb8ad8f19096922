/*
 * Proves the cells of a scan on several threads of one process. RunScanCells starts a group of
 * workers that share one CellScheduler under a mutex; each takes a cell, releases the lock, has
 * ProveScanCell run the prover, then takes the lock again to hand in the record. RecordOf turns a
 * prover's outcome into that record. The first interrupt or failure stops the taking of new cells,
 * while cells already running are finished and handed in. KnownCells, CellShare and ProvedShare
 * work out from the finished cells which cells exist and how much area is proved.
 */
#include "scan/scan_run.h"

#include <time.h>

#include <atomic>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "proof/interrupt.h"
#include "scan/cell_scheduler.h"
#include "scan/cell_store.h"

namespace {

// RecordOf and KeptCertificates compare against the word "proved", so the spelling matters beyond
// the output.
const char* Verdict(StatementVerdict v) {
  return v == StatementVerdict::kProved ? "proved" : v == StatementVerdict::kFailed ? "failed" : "skipped";
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Passes the boxes a cell's statements examine on to the scan's observer.
class BoxCounter : public StatementObserver {
 public:
  explicit BoxCounter(ScanObserver* observer) : observer_(observer) {}
  void Started(const std::string& /*name*/) override { last_.store(0); }
  void Progress(long examined, double /*settled_share*/) override {
    // The prover reports a running total and the observer wants increments: totals of 100 and then
    // 250 pass on 100 and 150. The exchange reads and replaces the old total in one step, so two
    // threads cannot both count the same boxes.
    const long delta = examined - last_.exchange(examined);
    if (delta > 0) observer_->BoxesExamined(delta);
  }

 private:
  ScanObserver* observer_;
  std::atomic<long> last_{0};
};

// The certificates a cell keeps: every one of a proved cell; with every
// statement tried, also those of the statements proved in a cell that is not.
std::vector<std::string> KeptCertificates(const CellRecord& record, bool every_statement) {
  std::vector<std::string> names;
  for (const StatementResult& s : record.statements) {
    if (s.verdict == "proved" && (record.proved || every_statement)) names.push_back(s.name);
  }
  return names;
}

// Counts the calling thread only; time spent by threads that a prover starts is not in it.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The threads of a one-process scan. Every member but scheduler calls is
// guarded by mutex_; the cells are proved with the lock released.
class CellThreads {
 public:
  CellThreads(const ScanGeometry& geometry, const ScanRunSettings& settings, JournalWriter& journal, ScanCells& cells)
      : geometry_(geometry),
        settings_(settings),
        scheduler_(geometry, settings, journal, cells),
        budget_(settings.cell_workers < 1 ? 1 : settings.cell_workers),
        free_(budget_) {}

  ScanEnd Run(std::string* why) {
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread is a worker too. A budget of 1 therefore starts no
    // thread at all.
    for (int k = 1; k < budget_; ++k) threads.emplace_back([this] { Work(); });
    Work();
    for (std::thread& t : threads) t.join();
    *why = why_;
    return end_;
  }

 private:
  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      if (!stop_ && InterruptSignal() != 0) Stop(ScanEnd::kInterrupted, "");
      if (stop_ || scheduler_.Done()) break;
      CellId id;
      if (free_ == 0 || !scheduler_.Take(&id)) {
        // Sleeps until another worker has handed in its cell or stopped. The loop then tests
        // everything again, so a spurious wake-up does no harm.
        changed_.wait(lock);
        continue;
      }
      const int threads = ThreadsForTakenCell();
      free_ -= threads;
      lock.unlock();
      std::string why;
      CellRecord record;
      // With a budget of 1 the cells run one after another and the prover gets its own job count;
      // otherwise it gets just the threads set aside for this cell.
      const int jobs = budget_ == 1 ? settings_.prover_jobs : threads;
      const ScanEnd end = ProveScanCell(geometry_, settings_, id, jobs, &record, &why);
      lock.lock();
      free_ += threads;
      // Only the one wide cell has more than one thread, so its return lets the next cell become
      // wide.
      if (threads > 1) wide_running_ = false;
      if (end != ScanEnd::kDecided) {
        scheduler_.GiveBack(id);
        Stop(end, why);
      } else if (!scheduler_.Finish(record, &why)) {
        scheduler_.GiveBack(id);
        Stop(ScanEnd::kWriteFailed, why);
      }
      changed_.notify_all();
    }
    changed_.notify_all();
  }

  // One thread while at least as many cells wait as threads are free; else
  // the free threads the waiting cells leave, unless another cell has them.
  int ThreadsForTakenCell() {
    // Example: with 8 threads free and 3 cells still waiting, the taken cell gets 5 and leaves one
    // for each of the others. With 7 or more waiting it gets 1. The caller holds the mutex, so the
    // count and free_ belong together.
    const int waiting = static_cast<int>(scheduler_.waiting());
    if (wide_running_ || free_ - waiting <= 1) return 1;
    wide_running_ = true;
    return free_ - waiting;
  }

  // Call with the mutex held. The first reason is kept and later ones are dropped, so Run reports
  // what ended the scan and not what followed from it.
  void Stop(ScanEnd end, const std::string& why) {
    if (stop_) return;
    stop_ = true;
    end_ = end;
    why_ = why;
  }

  const ScanGeometry& geometry_;
  const ScanRunSettings& settings_;
  CellScheduler scheduler_;
  // Must stay declared before free_, which is initialised from it; members are initialised in the
  // order of their declaration.
  const int budget_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int free_;
  bool wide_running_ = false;
  bool stop_ = false;
  ScanEnd end_ = ScanEnd::kDecided;
  std::string why_;
};

}  // namespace

// Returns kDecided when the record was filled and its files stored, even if the cell was neither
// proved nor refuted. With any other result the caller must not use the record. Runs without the
// scheduler's lock, so cells can be proved side by side, each with its own work folder.
ScanEnd ProveScanCell(const ScanGeometry& geometry, const ScanRunSettings& settings, const CellId& id, int jobs,
                      CellRecord* record, std::string* why) {
  if (!PrepareWorkFolder(settings.out_dir, id, why)) return ScanEnd::kWriteFailed;
  CellRequest request;
  request.parameters = geometry.Parameters(id);
  request.only = settings.only;
  request.result_dir = WorkFolder(settings.out_dir, id);
  request.jobs = jobs;
  request.stop_at_failure = !settings.every_statement;
  request.refute = settings.refute;
  BoxCounter counter(settings.observer);
  if (settings.observer != nullptr) request.observer = &counter;
  const auto start = std::chrono::steady_clock::now();
  const double cpu_start = ThreadCpuSeconds();
  const CellOutcome outcome = settings.prover(request);
  const double cpu = ThreadCpuSeconds() - cpu_start;
  const double wall = Seconds(std::chrono::steady_clock::now() - start);
  ScanEnd end = ScanEnd::kDecided;
  if (outcome.interrupted) {
    end = ScanEnd::kInterrupted;
  } else if (!outcome.files_complete) {
    *why = "the prover could not write the certificates of cell " + CellName(id);
    end = ScanEnd::kWriteFailed;
  } else {
    *record = RecordOf(geometry, id, settings.chosen, outcome, wall);
    // With one job this thread's clock replaces the sum of the statements' times from RecordOf.
    // With more jobs that clock would miss the other threads, so the sum stays.
    if (jobs == 1) record->cpu_seconds = cpu;
    // Has to come before the work folder is removed, since the prover put its results there.
    if (!StoreCellFiles(settings.out_dir, id, KeptCertificates(*record, settings.every_statement), why)) {
      end = ScanEnd::kWriteFailed;
    }
  }
  RemoveWorkFolder(settings.out_dir, id);
  return end;
}

std::set<CellId> KnownCells(const ScanGeometry& geometry, const ScanCells& finished) {
  std::set<CellId> known;
  std::vector<CellId> open = geometry.GridCells();
  while (!open.empty()) {
    const CellId id = open.back();
    open.pop_back();
    known.insert(id);
    // Children count as known only below a finished cell that is undecided and can be split. With
    // no finished cells the result is just the grid cells.
    const auto found = finished.find(id);
    if (found != finished.end() && !found->second.Decided() && geometry.CanSplit(id)) {
      for (const CellId& child : geometry.Children(id)) open.push_back(child);
    }
  }
  return known;
}

double CellShare(const ScanGeometry& geometry, const CellId& id) {
  const double grid_cells = static_cast<double>(geometry.columns()) * geometry.rows();
  // Same formula as in Shares: on a 4 by 4 grid a cell of level 1 has 1 / (16 * 4) = 1/64 of the
  // window.
  return 1.0 / (grid_cells * static_cast<double>(1L << (2 * id.level)));
}

double ProvedShare(const ScanGeometry& geometry, const ScanCells& finished) {
  double share = 0;
  for (const auto& entry : finished) {
    if (entry.second.proved) share += CellShare(geometry, entry.first);
  }
  return share;
}

CellRecord RecordOf(const ScanGeometry& geometry, const CellId& id, const std::vector<std::string>& chosen,
                    const CellOutcome& outcome, double wall_seconds) {
  CellRecord r;
  r.id = id;
  r.damping = geometry.Damping(id);
  r.forcing = geometry.Forcing(id);
  r.wall_seconds = wall_seconds;
  bool all_proved = true;
  for (const std::string& name : chosen) {
    // A chosen statement that the outcome does not mention keeps this word, and the cell then
    // cannot count as proved.
    const char* verdict = "skipped";
    for (const StatementOutcome& s : outcome.statements) {
      if (s.name != name) continue;
      verdict = Verdict(s.verdict);
      r.examined += s.examined;
      r.cpu_seconds += s.cpu_seconds;
    }
    all_proved = all_proved && std::string(verdict) == "proved";
    r.statements.push_back({name, verdict});
  }
  // Both must agree: each chosen statement proved, and the prover's own verdict on the cell.
  r.proved = all_proved && outcome.proved();
  if (!r.proved && !outcome.refuted.empty()) {
    r.refuted = outcome.refuted;
    // Components are numbered from 1. At most two are kept, the number the CSV table has columns
    // for.
    for (int k = 1; k <= Dimension(outcome.witness) && k <= 2; ++k) {
      r.witness.push_back({Inf(outcome.witness(k)), Sup(outcome.witness(k))});
    }
  }
  if (!r.proved) {
    r.first_failed = outcome.first_failed;
    for (int k = 1; k <= Dimension(outcome.failed_box); ++k) {
      r.failed_box.push_back({Inf(outcome.failed_box(k)), Sup(outcome.failed_box(k))});
    }
  }
  return r;
}

ScanEnd RunScanCells(const ScanGeometry& geometry, const ScanRunSettings& settings, JournalWriter& journal,
                     ScanCells& cells, std::string* why) {
  // The temporary lives until Run has joined its threads, so no worker outlives the references it
  // uses.
  return CellThreads(geometry, settings, journal, cells).Run(why);
}
