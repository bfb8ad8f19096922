// pendulum_scan --check: the certificates of every proved cell verified by the
// independent checker, pendulum_check, in a process of its own while the scan
// goes on. A cell's stored files (cells/ID/*.gz) are decompressed into
// work/check-ID/, and `pendulum_check --damping LO:HI --forcing LO:HI --jobs T
// work/check-ID` runs there (LO and HI the cell's bounds as exact decimals, so
// that the checker's outward enclosure of them is the cell's box itself), at
// a lower priority (nice 10) than the prover, its output in checks/ID.txt. At
// most `processes` checkers run at once. Each check that ends is a journal
// line (JournalCheckLine): verified when the checker exits 0, rejected
// otherwise (a checker killed by a signal it was not sent included).
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <deque>
#include <iosfwd>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "scan/cell_record.h"
#include "scan/journal_writer.h"
#include "scan/scan_run.h"

struct CheckSettings {
  std::string checker;  // the path of pendulum_check
  std::string out_dir;
  int processes = 1;    // checkers at once
  int threads = 1;      // --jobs of each
};

// The checker beside the running program: PENDULUM_CHECK_EXE when set, else
// pendulum_check in ../check/ or ../../check/ of the program's folder (the
// build tree: build/scan/ and build/scan/mpi/), else in its own folder. Empty
// when none is an executable file; why then says where it looked.
std::string FindChecker(std::string* why);

// The exact decimal of a double (every double is a finite binary fraction).
std::string ExactDecimal(double x);

class CellChecks {
 public:
  // err gets a loud line for every rejected cell.
  CellChecks(const CheckSettings& settings, JournalWriter& journal, std::ostream& err);
  CellChecks(const CellChecks&) = delete;
  CellChecks& operator=(const CellChecks&) = delete;
  // Stops the checkers still running (SIGTERM) and waits for them.
  ~CellChecks();

  // Queues the check of a finished cell. Thread-safe.
  void Add(const CellRecord& cell);
  // Waits until every queued check has ended and is journaled. False at an
  // interrupt (InterruptSignal; the checkers are stopped, their checks not
  // journaled, so --resume runs them again) or when a check could not be
  // started or journaled (why says which).
  bool Wait(std::string* why);
  // The ended checks, by cell.
  std::map<CellId, CheckRecord> Results();

 private:
  struct Running {
    pid_t pid;
    CellRecord cell;
    double start;
  };

  void Loop();
  bool Start(const CellRecord& cell, std::string* why);
  void Reap();
  void StopAll();

  const CheckSettings settings_;
  JournalWriter& journal_;
  std::ostream& err_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<CellRecord> waiting_;
  std::map<pid_t, Running> running_;  // touched by the loop's thread only
  std::map<CellId, CheckRecord> results_;
  std::string failure_;
  bool stop_ = false, busy_ = false;
  std::thread thread_;
};

// Passes every finished cell on to next and queues the check of each proved
// one in checks (either may be null): the observer of a scan run with --check.
class CheckingObserver : public ScanObserver {
 public:
  CheckingObserver(ScanObserver* next, CellChecks* checks) : next_(next), checks_(checks) {}
  void CellFinished(const CellRecord& record, const ScanProgress& progress) override {
    if (record.proved && checks_ != nullptr) checks_->Add(record);
    if (next_ != nullptr) next_->CellFinished(record, progress);
  }

 private:
  ScanObserver* next_;
  CellChecks* checks_;
};

// The cells as the scan's results count them: a proved cell whose check was
// rejected is not proved.
ScanCells CountedCells(const ScanCells& cells);

// True when there is a proved cell and pendulum_check verified every proved
// cell of cells (as CountedCells gives them).
bool EveryProvedCellVerified(const ScanCells& cells);
