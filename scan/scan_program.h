// pendulum_scan as a function of its options and its cell prover, so that
// tests run the whole program with a stand-in prover.
#pragma once

#include <functional>
#include <iosfwd>

#include "scan/scan_command_line.h"
#include "scan/scan_run.h"

constexpr int kScanAllProved = 0;
constexpr int kScanSomeNotProved = 1;
constexpr int kScanBadInput = 2;  // also a file that could not be written
constexpr int kScanSignalBase = 128;

struct CellProverSetup {
  CellProver prove;
  // True when several cells may be proved at once (each with one worker);
  // otherwise one cell at a time with every worker.
  bool reentrant = false;
  // Runs the cells in place of RunScanCells when set (the MPI scheduler).
  std::function<ScanEnd(const ScanGeometry&, const ScanRunSettings&, JournalWriter&, ScanCells&, std::string*)>
      run_cells = nullptr;
};

// Runs the scan: out gets the plain lines of finished cells (or the
// estimate), err the messages, the summary and, when live, the progress line
// in place of the plain lines.
int RunScanProgram(const ScanOptions& options, const CellProverSetup& prover, std::ostream& out, std::ostream& err,
                   bool live);
// The same with out = err.
int RunScanProgram(const ScanOptions& options, const CellProverSetup& prover, std::ostream& err, bool live);

// argv in, exit status out (parses, then runs with live = standard error is a terminal).
int ScanMain(int argc, const char* const* argv, const CellProverSetup& prover);
