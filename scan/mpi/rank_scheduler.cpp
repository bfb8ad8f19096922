#include "scan/mpi/rank_scheduler.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <ostream>
#include <set>
#include <vector>

#include "proof/interrupt.h"
#include "scan/cell_scheduler.h"
#include "scan/mpi/rank_link.h"
#include "scan/mpi/rank_messages.h"
#include "scan/mpi/poll_pause.h"

namespace {

// How long rank 0 waits, after an interrupt, for the workers to abandon
// their cells (they do within one box).
constexpr double kStopWaitSeconds = 10;
constexpr double kStopQuietSeconds = 2;

ScanMessage ScanOf(const ScanGeometry& geometry, const ScanRunSettings& settings) {
  ScanMessage scan;
  scan.damping = geometry.damping_window();
  scan.forcing = geometry.forcing_window();
  scan.n = geometry.columns();
  scan.m = geometry.rows();
  scan.deepest = geometry.deepest();
  scan.out_dir = settings.out_dir;
  scan.chosen = settings.chosen;
  scan.only.assign(settings.only.begin(), settings.only.end());
  scan.prover_jobs = settings.prover_jobs;
  scan.every_statement = settings.every_statement;
  scan.refute = settings.refute;
  return scan;
}

class Scheduler {
 public:
  Scheduler(const ScanGeometry& geometry, const ScanRunSettings& settings, JournalWriter& journal, ScanCells& cells)
      : geometry_(geometry), settings_(settings), scheduler_(geometry, settings, journal, cells) {}

  ScanEnd Run(int ranks, std::ostream& err, std::string* why) {
    const std::string scan = EncodeScan(ScanOf(geometry_, settings_));
    for (int rank = 1; rank < ranks; ++rank) {
      if (!SendToRank(rank, kScanTag, scan)) {
        return Stop(ScanEnd::kWriteFailed, "cannot reach rank " + std::to_string(rank), why);
      }
      last_heard_[rank] = Clock::now();
    }
    auto last_check = Clock::now();
    PollPause pause;
    while (!scheduler_.Done()) {
      if (InterruptSignal() != 0) return Interrupted(why);
      if (Clock::now() - last_check > std::chrono::seconds(1)) {
        last_check = Clock::now();
        DropSilentRanks(err);
        if (last_heard_.empty()) return Stop(ScanEnd::kWriteFailed, "every worker rank is lost", why);
        if (!HandOut(why)) return Stop(ScanEnd::kWriteFailed, *why, why);
      }
      RankMessage message;
      if (!ReceiveWaiting(&message)) {
        pause.Wait();
        continue;
      }
      pause.Heard();
      const ScanEnd end = Handle(message, why);
      if (end == ScanEnd::kInterrupted) return Interrupted(why);
      if (end != ScanEnd::kDecided) return end;
    }
    return ScanEnd::kDecided;
  }

  // After an interrupt, which reaches every rank (mpirun and Slurm signal
  // them all): the workers abandon their cells, remove their work folders and
  // say so; this waits for that (a cell that ends meanwhile is journaled),
  // until every cell in progress is answered, or no answer came for
  // kStopQuietSeconds (a lost rank never answers), at most kStopWaitSeconds.
  // Once rank 0 ends, mpirun kills the ranks that are left.
  void AwaitAbandonedCells() {
    const auto start = Clock::now();
    auto last_answer = start;
    std::string ignored;
    PollPause pause;
    while (!in_progress_.empty() && Clock::now() - start < std::chrono::duration<double>(kStopWaitSeconds) &&
           Clock::now() - last_answer < std::chrono::duration<double>(kStopQuietSeconds)) {
      RankMessage message;
      if (ReceiveWaiting(&message)) {
        if (message.tag == kResultTag) last_answer = Clock::now();
        Handle(message, &ignored);
        pause.Heard();
      } else {
        pause.Wait();
      }
    }
  }

  const std::map<int, CellId>& in_progress() const { return in_progress_; }
  // The cells in progress when the scan stopped at an interrupt.
  const std::map<int, CellId>& interrupted() const { return interrupted_; }
  std::size_t waiting() const { return scheduler_.waiting(); }
  const std::set<int>& lost() const { return lost_; }

 private:
  using Clock = std::chrono::steady_clock;

  // One message of a worker: a result is journaled, and the worker (as after
  // kReadyTag) gets the next cell. kDecided: the scan goes on.
  ScanEnd Handle(const RankMessage& message, std::string* why) {
    if (lost_.count(message.source) != 0) return ScanEnd::kDecided;
    last_heard_[message.source] = Clock::now();
    if (message.tag == kResultTag) {
      ResultMessage result;
      if (!DecodeResult(message.text, &result)) {
        return Stop(ScanEnd::kWriteFailed, "rank " + std::to_string(message.source) + " sent a damaged result", why);
      }
      const auto cell = in_progress_.find(message.source);
      if (cell == in_progress_.end() || !(cell->second == result.id)) {
        return Stop(ScanEnd::kWriteFailed,
                    "rank " + std::to_string(message.source) + " sent the result of a cell it was not given", why);
      }
      in_progress_.erase(cell);
      if (result.end != ScanEnd::kDecided) {
        scheduler_.GiveBack(result.id);
        if (stopping_ && result.end == ScanEnd::kInterrupted) return ScanEnd::kDecided;
        return Stop(result.end, result.why, why);
      }
      if (!scheduler_.Finish(result.record, why)) return Stop(ScanEnd::kWriteFailed, *why, why);
    }
    if (message.tag == kResultTag || message.tag == kReadyTag) idle_.push_back(message.source);
    return HandOut(why) ? ScanEnd::kDecided : Stop(ScanEnd::kWriteFailed, *why, why);
  }

  // Takes every worker silent for kSilenceLimitSeconds for dead; its cell
  // goes back to the queue for another rank.
  void DropSilentRanks(std::ostream& err) {
    const auto limit = std::chrono::duration<double>(kSilenceLimitSeconds);
    for (auto heard = last_heard_.begin(); heard != last_heard_.end();) {
      if (Clock::now() - heard->second <= limit) {
        ++heard;
        continue;
      }
      const int rank = heard->first;
      lost_.insert(rank);
      idle_.erase(std::remove(idle_.begin(), idle_.end(), rank), idle_.end());
      err << "pendulum_scan_mpi: rank " << rank << " is silent for " << kSilenceLimitSeconds
          << " s and taken for lost";
      const auto cell = in_progress_.find(rank);
      if (cell != in_progress_.end()) {
        err << "; its cell " << CellName(cell->second) << " goes to another rank";
        scheduler_.GiveBack(cell->second);
        in_progress_.erase(cell);
      }
      err << "\n";
      heard = last_heard_.erase(heard);
    }
  }

  ScanEnd Interrupted(std::string* why) {
    stopping_ = true;
    interrupted_ = in_progress_;
    return Stop(ScanEnd::kInterrupted, "", why);
  }

  // Some callers pass *why itself as the reason; the self-assignment leaves the text unchanged.
  ScanEnd Stop(ScanEnd end, const std::string& reason, std::string* why) {
    *why = reason;
    return end;
  }

  bool HandOut(std::string* why) {
    if (stopping_) return true;
    CellId id;
    while (!idle_.empty() && scheduler_.Take(&id)) {
      const int rank = idle_.back();
      idle_.pop_back();
      if (!SendToRank(rank, kCellTag, CellName(id))) {
        *why = "cannot reach rank " + std::to_string(rank);
        return false;
      }
      in_progress_[rank] = id;
    }
    return true;
  }

  const ScanGeometry& geometry_;
  const ScanRunSettings& settings_;
  CellScheduler scheduler_;
  std::vector<int> idle_;
  std::map<int, CellId> in_progress_;  // by rank
  std::map<int, Clock::time_point> last_heard_;  // of every worker not lost
  std::set<int> lost_;
  bool stopping_ = false;               // interrupted: no more cells are handed out
  std::map<int, CellId> interrupted_;  // by rank
};

}  // namespace

RankScheduleEnd RunCellsOnRanks(const ScanGeometry& geometry, const ScanRunSettings& settings, JournalWriter& journal,
                                ScanCells& cells, int ranks, std::ostream& err, std::string* why) {
  Scheduler scheduler(geometry, settings, journal, cells);
  RankScheduleEnd end;
  end.end = scheduler.Run(ranks, err, why);
  end.cells_abandoned = !scheduler.in_progress().empty();
  end.lost_ranks = scheduler.lost();
  if (end.end != ScanEnd::kDecided) {
    const std::map<int, CellId>& stopped =
        end.end == ScanEnd::kInterrupted ? scheduler.interrupted() : scheduler.in_progress();
    err << "pendulum_scan_mpi: the scan stopped with " << stopped.size() << " cells in progress";
    std::string separator = ": ";
    for (const auto& entry : stopped) {
      err << separator << CellName(entry.second) << " (rank " << entry.first << ")";
      separator = ", ";
    }
    err << " and " << scheduler.waiting() << " waiting; --resume proves them.\n";
    if (end.end == ScanEnd::kInterrupted) {
      err << "pendulum_scan_mpi: (mpirun sends SIGTERM to every rank when it is interrupted and when a rank ends "
             "abnormally)\n";
      err.flush();
      scheduler.AwaitAbandonedCells();
      end.cells_abandoned = !scheduler.in_progress().empty();
    }
  }
  return end;
}
