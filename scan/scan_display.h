// What the scan shows on standard error: on a terminal one self-updating
// progress line (cells done of cells known, the proved share of the area,
// elapsed and estimated remaining time), elsewhere one plain line per
// finished cell.
#pragma once

#include <iosfwd>
#include <string>

#include "proof/progress_line.h"
#include "scan/scan_run.h"

class ScanDisplay : public ScanObserver {
 public:
  ScanDisplay(std::ostream& out, bool live, const ScanGeometry& geometry, ProgressLine::Clock clock = SteadySeconds);

  void CellFinished(const CellRecord& record, const ScanProgress& progress) override;
  // Erases the progress line before the summary.
  void Close() { line_.Erase(); }

 private:
  std::ostream& out_;
  bool live_;
  const ScanGeometry& geometry_;
  ProgressLine::Clock clock_;
  ProgressLine line_;
  double start_;
};

// "2m05s", "41.3s", "1h02m".
std::string Duration(double seconds);

// One line of a finished cell: its name, box (decimals rounded outward),
// verdict, first failing statement, boxes and wall time. The box is printed
// rounded inward: the decimals a proved cell's claim covers.
std::string CellLine(const ScanGeometry& geometry, const CellRecord& record);
