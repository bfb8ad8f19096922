// What the scan shows: on a terminal one self-updating progress line (cells
// done of cells known, the proved and refuted shares of the area, elapsed and
// estimated remaining time, the boxes examined, ticking with the cells in
// progress), cut to the terminal's width; elsewhere one plain line per
// finished cell with its place "[k/n]" and the elapsed time.
#pragma once

#include <atomic>
#include <iosfwd>
#include <mutex>
#include <string>

#include "proof/progress_line.h"
#include "scan/scan_run.h"

class ScanDisplay : public ScanObserver {
 public:
  // columns: the terminal's width (0: no limit).
  ScanDisplay(std::ostream& out, bool live, const ScanGeometry& geometry, ProgressLine::Clock clock = SteadySeconds,
              int columns = 0);

  // The counts before the first cell ends: cells finished (of an earlier run) and known.
  void Begin(long done, long known, double proved_share);
  void CellFinished(const CellRecord& record, const ScanProgress& progress) override;
  void BoxesExamined(long count) override;
  // Erases the progress line before the summary.
  void Close();

 private:
  // Shows the live line of the last progress; called with mutex_ held.
  void ShowLine();

  std::ostream& out_;
  bool live_;
  const ScanGeometry& geometry_;
  ProgressLine::Clock clock_;
  int columns_;
  std::mutex mutex_;
  ProgressLine line_;
  double start_;
  ScanProgress last_;
  double refuted_share_ = 0;
  std::atomic<long> boxes_{0};
};

// "2m05s", "41.3s", "1h02m".
std::string Duration(double seconds);

// "950", "45.1k", "1.23M": a count of boxes in a few characters.
std::string ShortCount(long count);

// One line of a finished cell: its name, box (decimals rounded inward: the
// decimals a proved cell's claim covers), verdict, failing or refuted
// statement, boxes and wall time.
std::string CellLine(const ScanGeometry& geometry, const CellRecord& record);

// The width of the terminal on standard error; 80 when it cannot be read.
int TerminalColumns();
