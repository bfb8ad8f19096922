// DIR/scan.json and DIR/cells.csv: the finished scan for programs (the plot
// script, a paper's appendix). Every cell with its box in hex and decimal
// (rounded outward), its verdict per statement, its refutation, the theorem,
// the refuted region's sentence, and the run's version, flags and times as
// summary.json gives them.
#pragma once

#include <ctime>
#include <iosfwd>
#include <string>
#include <vector>

#include "scan/journal.h"
#include "scan/scan_theorem.h"

struct ScanFacts {
  std::string commit, compiler, flags;
  double threshold = 0;
  int jobs = 0;
  std::time_t date = 0;
  double wall_seconds = 0;  // of this run of the program
  bool files_complete = true;
};

struct ScanSummary {
  ScanSettingsText settings;
  std::vector<std::string> chosen;
  const ScanGeometry* geometry = nullptr;
  const ScanCells* cells = nullptr;
  ScanTheorem theorem;
  std::string theorem_text;
  ScanTheorem refuted;       // the largest rectangle of refuted cells
  std::string refuted_text;  // its sentence; empty when no cell was refuted
};

// A cell's verdict: "proved", "refuted" (a statement shown false for the whole
// cell), "split" (neither, its halves were tried) or "undecided" (neither, at
// the smallest size).
std::string CellVerdict(const ScanGeometry& geometry, const CellRecord& record);

// The window's area share of the cells of each final verdict.
struct ScanShares {
  double proved = 0, refuted = 0, undecided = 0;
};
ScanShares Shares(const ScanGeometry& geometry, const ScanCells& cells);

void WriteScanJson(std::ostream& out, const ScanSummary& summary, const ScanFacts& facts);
void WriteCellsCsv(std::ostream& out, const ScanSummary& summary);
