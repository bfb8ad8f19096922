// The command line of pendulum_scan.
#pragma once

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

// The folder a scan writes when no --out is given: not "scan", which in the
// source tree is the code's own folder.
constexpr char kDefaultScanFolder[] = "scan-result";

struct ScanOptions {
  std::string damping = "0.08:0.12";
  std::string forcing = "0.96:1.04";
  std::string grid = "8x8";
  std::string min_cell = "1/64";
  std::vector<std::string> only;  // empty: all ten
  bool every_statement = false;   // try every statement of every cell, not only up to the first failure
  bool no_refute = false;         // split failing cells without looking for a refutation (to measure its cost)
  int jobs = 0;                   // 0: every core
  std::string out = kDefaultScanFolder;
  bool resume = false;
  bool estimate = false;          // print the expected cells and time, prove nothing in --out
  // The settings named on the command line ("--damping", "--forcing",
  // "--grid", "--min-cell", "--only", "--every-statement"); --resume takes the
  // others from the journal.
  std::set<std::string> given;
  bool check = false;  // verify every proved cell with pendulum_check while the scan goes on
  bool reprove_missing = false;  // with resume: prove again the proved cells whose certificates are missing
};

struct ParsedScanCommandLine {
  bool run = false;  // false: exit with status (after --help, --version or an error)
  int status = 0;
  ScanOptions options;
};

// --help and --version print on out with status 0; an unknown option or a bad
// value prints on err with status 2. The values' grammar is the prover's
// (option_grammar.h); their meaning (an empty window, a grid of 0, ...) is
// checked by the program.
ParsedScanCommandLine ParseScanCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
