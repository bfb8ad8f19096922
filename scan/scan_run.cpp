#include "scan/scan_run.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "proof/interrupt.h"
#include "scan/cell_store.h"

namespace {

const char* Verdict(StatementVerdict v) {
  return v == StatementVerdict::kProved ? "proved" : v == StatementVerdict::kFailed ? "failed" : "skipped";
}

// Shared by the workers; every member is guarded by mutex.
struct Shared {
  std::mutex mutex;
  std::condition_variable changed;
  std::set<CellId> pending;
  int running = 0;
  bool stop = false;
  ScanEnd end = ScanEnd::kDecided;
  std::string why;
  long done_this_run = 0;
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Passes the boxes a cell's statements examine on to the scan's observer.
class BoxCounter : public StatementObserver {
 public:
  explicit BoxCounter(ScanObserver* observer) : observer_(observer) {}
  void Started(const std::string& /*name*/) override { last_.store(0); }
  void Progress(long examined, double /*settled_share*/) override {
    const long delta = examined - last_.exchange(examined);
    if (delta > 0) observer_->BoxesExamined(delta);
  }

 private:
  ScanObserver* observer_;
  std::atomic<long> last_{0};
};

class Worker {
 public:
  Worker(const ScanGeometry& geometry, const ScanRunSettings& settings, JournalWriter& journal, ScanCells& cells,
         Shared& shared)
      : geometry_(geometry), settings_(settings), journal_(journal), cells_(cells), shared_(shared) {}
  friend ScanEnd(::ProveScanCell)(const ScanGeometry&, const ScanRunSettings&, const CellId&, CellRecord*,
                                  std::string*);

  void Run() {
    std::unique_lock<std::mutex> lock(shared_.mutex);
    while (true) {
      if (!shared_.stop && InterruptSignal() != 0) Stop(ScanEnd::kInterrupted, "");
      if (shared_.stop || (shared_.pending.empty() && shared_.running == 0)) break;
      if (shared_.pending.empty()) {
        shared_.changed.wait(lock);
        continue;
      }
      const CellId id = *shared_.pending.begin();
      shared_.pending.erase(shared_.pending.begin());
      ++shared_.running;
      lock.unlock();
      std::string why;
      CellRecord record;
      const ScanEnd end = ProveOne(id, &record, &why);
      lock.lock();
      --shared_.running;
      if (end != ScanEnd::kDecided) {
        Stop(end, why);
      } else if (!Finish(record, &why)) {
        Stop(ScanEnd::kWriteFailed, why);
      }
      shared_.changed.notify_all();
    }
    shared_.changed.notify_all();
  }

 private:
  // Called with the lock held.
  void Stop(ScanEnd end, const std::string& why) {
    if (shared_.stop) return;
    shared_.stop = true;
    shared_.end = end;
    shared_.why = why;
  }

  // Proves the cell and stores its certificates; the lock is not held.
  ScanEnd ProveOne(const CellId& id, CellRecord* record, std::string* why) {
    if (!PrepareWorkFolder(settings_.out_dir, id, why)) return ScanEnd::kWriteFailed;
    CellRequest request;
    request.parameters = geometry_.Parameters(id);
    request.only = settings_.only;
    request.result_dir = WorkFolder(settings_.out_dir, id);
    request.jobs = settings_.prover_jobs;
    request.stop_at_failure = !settings_.every_statement;
    BoxCounter counter(settings_.observer);
    if (settings_.observer != nullptr) request.observer = &counter;
    const auto start = std::chrono::steady_clock::now();
    const CellOutcome outcome = settings_.prover(request);
    const double wall = Seconds(std::chrono::steady_clock::now() - start);
    ScanEnd end = ScanEnd::kDecided;
    if (outcome.interrupted) {
      end = ScanEnd::kInterrupted;
    } else if (!outcome.files_complete) {
      *why = "the prover could not write the certificates of cell " + CellName(id);
      end = ScanEnd::kWriteFailed;
    } else {
      *record = RecordOf(geometry_, id, settings_.chosen, outcome, wall);
      const std::vector<std::string> files = KeptFiles(*record);
      if (!files.empty() && !StoreCellFiles(settings_.out_dir, id, files, why)) end = ScanEnd::kWriteFailed;
    }
    RemoveWorkFolder(settings_.out_dir, id);
    return end;
  }

  // The prover's files a cell keeps: every certificate of a proved cell; the
  // refutation of a refuted one; with every statement tried, also the
  // certificate of each statement proved in a cell that is not.
  std::vector<std::string> KeptFiles(const CellRecord& record) const {
    std::vector<std::string> files;
    for (const StatementResult& s : record.statements) {
      if (s.verdict == "proved" && (record.proved || settings_.every_statement)) files.push_back(s.name + ".cert");
    }
    if (!record.refuted.empty()) files.push_back(record.refuted + ".refutation");
    return files;
  }

  // Journal line, then the cell counts as finished. Called with the lock held.
  bool Finish(const CellRecord& record, std::string* why) {
    if (!journal_.Append(JournalCellLine(record), why)) return false;
    cells_[record.id] = record;
    if (!record.Decided() && geometry_.CanSplit(record.id)) {
      for (const CellId& child : geometry_.Children(record.id)) shared_.pending.insert(child);
    }
    ++shared_.done_this_run;
    if (settings_.observer != nullptr) {
      ScanProgress progress;
      progress.done = static_cast<long>(cells_.size());
      progress.known = progress.done + static_cast<long>(shared_.pending.size()) + shared_.running;
      progress.proved_share = ProvedShare(geometry_, cells_);
      progress.done_this_run = shared_.done_this_run;
      settings_.observer->CellFinished(record, progress);
    }
    return true;
  }

  const ScanGeometry& geometry_;
  const ScanRunSettings& settings_;
  JournalWriter& journal_;
  ScanCells& cells_;
  Shared& shared_;
};

}  // namespace

ScanEnd ProveScanCell(const ScanGeometry& geometry, const ScanRunSettings& settings, const CellId& id,
                      CellRecord* record, std::string* why) {
  JournalWriter unused_journal;
  ScanCells unused_cells;
  Shared unused_shared;
  return Worker(geometry, settings, unused_journal, unused_cells, unused_shared).ProveOne(id, record, why);
}

std::set<CellId> KnownCells(const ScanGeometry& geometry, const ScanCells& finished) {
  std::set<CellId> known;
  std::vector<CellId> open = geometry.GridCells();
  while (!open.empty()) {
    const CellId id = open.back();
    open.pop_back();
    known.insert(id);
    const auto found = finished.find(id);
    if (found != finished.end() && !found->second.Decided() && geometry.CanSplit(id)) {
      for (const CellId& child : geometry.Children(id)) open.push_back(child);
    }
  }
  return known;
}

double ProvedShare(const ScanGeometry& geometry, const ScanCells& finished) {
  double share = 0;
  const double grid_cells = static_cast<double>(geometry.columns()) * geometry.rows();
  for (const auto& entry : finished) {
    if (entry.second.proved) share += 1.0 / (grid_cells * static_cast<double>(1L << (2 * entry.first.level)));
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
  r.proved = all_proved && outcome.proved();
  if (!r.proved && !outcome.refuted.empty()) {
    r.refuted = outcome.refuted;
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
  Shared shared;
  for (const CellId& id : KnownCells(geometry, cells)) {
    if (cells.count(id) == 0) shared.pending.insert(id);
  }
  const int workers = settings.cell_workers < 1 ? 1 : settings.cell_workers;
  std::vector<std::thread> threads;
  std::vector<Worker> jobs(static_cast<std::size_t>(workers), Worker(geometry, settings, journal, cells, shared));
  for (int k = 1; k < workers; ++k) threads.emplace_back([&jobs, k] { jobs[k].Run(); });
  jobs[0].Run();
  for (std::thread& t : threads) t.join();
  *why = shared.why;
  return shared.end;
}
