// The one scheduler of a scan's cells, for the threads of the one-process scan
// and the ranks of the MPI scan alike: the cells waiting, in hand-out order
// (CellQueue), the cells in progress, and a cell's end. A cell ends with its
// journal line; only then does it count as finished, and a cell that is not
// proved and can be split makes its four halves wait. The journal therefore
// holds the cells in the order they ended, which depends on the workers; each
// line's content apart from its times does not.
//
// Not thread-safe: the caller serialises the calls.
#pragma once

#include <cstddef>
#include <set>
#include <string>

#include "scan/cell_queue.h"
#include "scan/scan_run.h"

class CellScheduler {
 public:
  // Every known cell of the scan that cells does not hold waits.
  CellScheduler(const ScanGeometry& geometry, const ScanRunSettings& settings, JournalWriter& journal,
                ScanCells& cells);

  // The next waiting cell, now in progress; false when none waits.
  bool Take(CellId* id);
  // A cell in progress whose end will not come (its worker was lost or
  // stopped): it waits again.
  void GiveBack(const CellId& id);
  // The end of a cell in progress: its journal line, then it is finished.
  // False with the reason when the cell is not in progress or the line
  // cannot be written (then the cell stays in progress).
  bool Finish(const CellRecord& record, std::string* why);

  bool Done() const { return queue_.empty() && in_progress_.empty(); }
  std::size_t waiting() const { return queue_.size(); }
  std::size_t in_progress() const { return in_progress_.size(); }

 private:
  // The expected cost of a half, from its parent's record (for CellQueue).
  double ExpectedSeconds(const CellId& id) const;

  const ScanGeometry& geometry_;
  const ScanRunSettings& settings_;
  JournalWriter& journal_;
  ScanCells& cells_;
  CellQueue queue_;
  std::set<CellId> in_progress_;
  long done_this_run_ = 0;
  double proved_share_ = 0;  // ProvedShare of cells_, kept as cells end
};
