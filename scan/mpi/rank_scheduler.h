// Rank 0 of pendulum_scan_mpi: runs the cells of a scan on the worker ranks
// 1 .. ranks - 1, in place of RunScanCells. Each worker asks for a cell and
// gets the next one of a CellQueue; it proves the cell and stores its
// certificates in the shared scan folder as the one-process scan does
// (ProveScanCell), then sends the cell's journal line. Rank 0 appends the
// line to the journal (after the worker renamed the certificates into place,
// so a journal line of a proved cell has its folder), and queues the four
// halves of a cell that is not proved and can be split. Rank 0 proves no cell.
//
// A worker silent for kSilenceLimitSeconds (no alive signal, no result) is
// taken for dead: its cell goes back to the queue and it gets no more cells,
// and what it may still send is ignored. mpirun ends the whole job when a rank
// dies unless told otherwise (--mca orte_enable_recovery 1); with that, the
// scan goes on without the lost rank.
#pragma once

#include <iosfwd>
#include <set>
#include <string>

#include "scan/journal.h"
#include "scan/scan_run.h"

struct RankScheduleEnd {
  ScanEnd end = ScanEnd::kDecided;
  bool cells_abandoned = false;  // a worker was still proving a cell when the scan stopped
  std::set<int> lost_ranks;      // workers taken for dead
};

// Stops, as RunScanCells does, at an interrupt or a write failure (on rank 0
// or reported by a worker); then names on err the cells still in progress.
RankScheduleEnd RunCellsOnRanks(const ScanGeometry& geometry, const ScanRunSettings& settings, JournalWriter& journal,
                                ScanCells& cells, int ranks, std::ostream& err, std::string* why);
