// The scan program run in-process with the stand-in prover: the fixture of
// the program's tests (a scratch folder, Run with argv words, the messages).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "proof/interrupt.h"
#include "scan/journal.h"
#include "scan/scan_program.h"
#include "tests/scan/fake_prover.h"
#include "tests/support/scratch_dir.h"

namespace scan_test {

inline CellProverSetup Fake(bool reentrant = true) { return {[](const CellRequest& r) { return fake::ProveCell(r); }, reentrant}; }

// The stand-in that also refutes the statements it fails far from their ellipses.
inline CellProverSetup Refuting(bool reentrant = true) {
  return {[](const CellRequest& r) { return fake::ProveCell(r, 0, true); }, reentrant};
}

// A small scan: 4x4 cells down to 1/16, where the stand-in proves the middle
// and fails towards the corners.
inline const std::vector<std::string> kSmall = {"--grid", "4x4", "--min-cell", "1/16"};

class ScanProgramTest : public ScratchDirTest {
 protected:
  void TearDown() override {
    ClearInterrupt();
    ScratchDirTest::TearDown();
  }

  int Run(std::vector<std::string> args, const CellProverSetup& setup = Fake()) {
    std::vector<const char*> argv = {"pendulum_scan"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const ParsedScanCommandLine parsed = ParseScanCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    messages_ = err.str();
    if (!parsed.run) return parsed.status;
    const int status = RunScanProgram(parsed.options, setup, err, false);
    messages_ = err.str();
    return status;
  }

  static std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  std::string messages_;
};

// The finished cells of a journal.
inline std::vector<CellRecord> JournalCells(const std::string& folder) {
  JournalContents contents;
  std::string why;
  EXPECT_TRUE(ReadJournal(folder + "/journal", &contents, &why)) << why;
  return contents.cells;
}

// Stops the scan at its n-th cell as Ctrl-C would: the signal arrives while
// the prover works on the cell, which it then abandons.
inline CellProverSetup InterruptedAt(int n, bool reentrant, bool refutes = false) {
  auto calls = std::make_shared<std::atomic<int>>(0);
  return {[calls, n, refutes](const CellRequest& r) {
            if (++*calls == n) std::raise(SIGINT);
            return fake::ProveCell(r, 1, refutes);
          },
          reentrant};
}

}  // namespace scan_test
