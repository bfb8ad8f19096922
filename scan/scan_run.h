// Runs the cells of a scan in one process: every known cell without a result
// is proved by the cell prover, several at once on threads that share the
// scan's --jobs (CellScheduler hands them out and ends them); a cell that is
// not proved and may still be split makes its four halves known.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "proof/cell_proof.h"
#include "scan/cell_record.h"
#include "scan/journal.h"
#include "scan/scan_geometry.h"

// ProveCell or a stand-in with its signature.
using CellProver = std::function<CellOutcome(const CellRequest&)>;

// The finished cells, by id.
using ScanCells = std::map<CellId, CellRecord>;

struct ScanProgress {
  long done = 0;              // finished cells
  long known = 0;             // cells that must be finished (done included)
  double proved_share = 0;    // the window's area in proved cells
  long done_this_run = 0;     // cells finished since the scan (re)started
};

class ScanObserver {
 public:
  virtual ~ScanObserver() = default;
  virtual void CellFinished(const CellRecord& /*record*/, const ScanProgress& /*progress*/) {}
  // Boxes the prover examined since the last call for one of the cells in
  // progress; called from the provers' threads, often: keep it cheap.
  virtual void BoxesExamined(long /*count*/) {}
};

struct ScanRunSettings {
  std::string out_dir;
  std::vector<std::string> chosen;  // statement names in proof order
  std::set<std::string> only;       // as CellRequest::only
  CellProver prover;
  int prover_jobs = 0;   // CellRequest::jobs when cells are proved one at a time (cell_workers 1)
  // The threads the cells in progress share, each cell proved on one or more
  // of them; more than one only for a prover that may run several cells at once.
  int cell_workers = 1;
  bool every_statement = false;  // CellRequest::stop_at_failure = false
  bool refute = true;            // CellRequest::refute
  ScanObserver* observer = nullptr;
};

enum class ScanEnd { kDecided, kInterrupted, kWriteFailed };

// Cells the scan must finish given the finished ones: the starting grid, and
// the halves of every finished cell that was not proved and can be split.
std::set<CellId> KnownCells(const ScanGeometry& geometry, const ScanCells& finished);

// The window's area share of one cell, and of the proved finished cells.
double CellShare(const ScanGeometry& geometry, const CellId& id);
double ProvedShare(const ScanGeometry& geometry, const ScanCells& finished);

// Proves every known unfinished cell in CellScheduler's order, adding each
// finished cell to cells and to the journal. With cell_workers threads, each
// waiting cell is handed out on one thread while more cells wait than threads
// are free; otherwise the last of them gets the free threads (one such cell
// at a time: the parallel bisection limits its process's threads while it
// runs). Stops without starting another cell at an interrupt
// (InterruptSignal) or a write failure (why says which). The result of a
// cell does not depend on cell_workers or prover_jobs, only on its box and
// the prover.
ScanEnd RunScanCells(const ScanGeometry& geometry, const ScanRunSettings& settings, JournalWriter& journal,
                     ScanCells& cells, std::string* why);

// One cell as a worker proves it, with the prover on jobs threads: an empty
// work folder, the prover, the record, the certificates stored when it is
// proved (kDecided); kInterrupted or kWriteFailed (why says which)
// otherwise. A cell proved on one thread records that thread's processor
// time (the prover's own clock counts the whole process's).
ScanEnd ProveScanCell(const ScanGeometry& geometry, const ScanRunSettings& settings, const CellId& id, int jobs,
                      CellRecord* record, std::string* why);

// What the prover's outcome says of the cell, with the cell's box and the
// measured wall time.
CellRecord RecordOf(const ScanGeometry& geometry, const CellId& id, const std::vector<std::string>& chosen,
                    const CellOutcome& outcome, double wall_seconds);
