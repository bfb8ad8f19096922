#include "scan/mpi/rank_scheduler.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <ostream>
#include <set>
#include <thread>
#include <vector>

#include "proof/interrupt.h"
#include "scan/mpi/cell_queue.h"
#include "scan/mpi/rank_link.h"
#include "scan/mpi/rank_messages.h"

namespace {

// The parent's wall time, the expected cost of each of its halves.
double ExpectedSeconds(const CellId& id, const ScanCells& cells) {
  if (id.level == 0) return 0;
  const auto parent = cells.find(CellId{id.level - 1, id.i / 2, id.j / 2});
  return parent == cells.end() ? 0 : parent->second.wall_seconds;
}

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
  return scan;
}

class Scheduler {
 public:
  Scheduler(const ScanGeometry& geometry, const ScanRunSettings& settings, JournalWriter& journal, ScanCells& cells)
      : geometry_(geometry), settings_(settings), journal_(journal), cells_(cells) {
    for (const CellId& id : KnownCells(geometry, cells)) {
      if (cells.count(id) == 0) queue_.Add(id, ExpectedSeconds(id, cells));
    }
  }

  ScanEnd Run(int ranks, std::ostream& err, std::string* why) {
    const std::string scan = EncodeScan(ScanOf(geometry_, settings_));
    for (int rank = 1; rank < ranks; ++rank) {
      if (!SendToRank(rank, kScanTag, scan)) {
        return Stop(ScanEnd::kWriteFailed, "cannot reach rank " + std::to_string(rank), why);
      }
      last_heard_[rank] = Clock::now();
    }
    auto last_check = Clock::now();
    while (!queue_.empty() || !in_progress_.empty()) {
      if (InterruptSignal() != 0) return Stop(ScanEnd::kInterrupted, "", why);
      if (Clock::now() - last_check > std::chrono::seconds(1)) {
        last_check = Clock::now();
        DropSilentRanks(err);
        if (last_heard_.empty()) return Stop(ScanEnd::kWriteFailed, "every worker rank is lost", why);
        if (!HandOut(why)) return Stop(ScanEnd::kWriteFailed, *why, why);
      }
      RankMessage message;
      if (!ReceiveWaiting(&message)) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        continue;
      }
      const ScanEnd end = Handle(message, why);
      if (end != ScanEnd::kDecided) return end;
    }
    return ScanEnd::kDecided;
  }

  const std::map<int, CellId>& in_progress() const { return in_progress_; }
  std::size_t waiting() const { return queue_.size(); }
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
      in_progress_.erase(message.source);
      if (result.end != ScanEnd::kDecided) return Stop(result.end, result.why, why);
      if (!Finish(result.record, why)) return Stop(ScanEnd::kWriteFailed, *why, why);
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
        queue_.Add(cell->second, ExpectedSeconds(cell->second, cells_));
        in_progress_.erase(cell);
      }
      err << "\n";
      heard = last_heard_.erase(heard);
    }
  }

  ScanEnd Stop(ScanEnd end, const std::string& reason, std::string* why) {
    *why = reason;
    return end;
  }

  bool HandOut(std::string* why) {
    while (!idle_.empty() && !queue_.empty()) {
      const int rank = idle_.back();
      idle_.pop_back();
      const CellId id = queue_.Take();
      if (!SendToRank(rank, kCellTag, CellName(id))) {
        *why = "cannot reach rank " + std::to_string(rank);
        return false;
      }
      in_progress_[rank] = id;
    }
    return true;
  }

  // Journal line, then the cell counts as finished, as in RunScanCells.
  bool Finish(const CellRecord& record, std::string* why) {
    if (!journal_.Append(JournalCellLine(record), why)) return false;
    cells_[record.id] = record;
    if (!record.Decided() && geometry_.CanSplit(record.id)) {
      for (const CellId& child : geometry_.Children(record.id)) queue_.Add(child, record.wall_seconds);
    }
    ++done_this_run_;
    if (settings_.observer != nullptr) {
      ScanProgress progress;
      progress.done = static_cast<long>(cells_.size());
      progress.known = progress.done + static_cast<long>(queue_.size() + in_progress_.size());
      progress.proved_share = ProvedShare(geometry_, cells_);
      progress.done_this_run = done_this_run_;
      settings_.observer->CellFinished(record, progress);
    }
    return true;
  }

  const ScanGeometry& geometry_;
  const ScanRunSettings& settings_;
  JournalWriter& journal_;
  ScanCells& cells_;
  CellQueue queue_;
  std::vector<int> idle_;
  std::map<int, CellId> in_progress_;  // by rank
  std::map<int, Clock::time_point> last_heard_;  // of every worker not lost
  std::set<int> lost_;
  long done_this_run_ = 0;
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
    err << "pendulum_scan_mpi: the scan stopped with " << scheduler.in_progress().size() << " cells in progress";
    std::string separator = ": ";
    for (const auto& entry : scheduler.in_progress()) {
      err << separator << CellName(entry.second) << " (rank " << entry.first << ")";
      separator = ", ";
    }
    err << " and " << scheduler.waiting() << " waiting; --resume proves them.\n";
    if (end.end == ScanEnd::kInterrupted) {
      err << "pendulum_scan_mpi: (mpirun sends SIGTERM to every rank when it is interrupted and when a rank ends "
             "abnormally)\n";
    }
  }
  return end;
}
