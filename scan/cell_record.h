// What a scan knows of one finished cell: its box, the verdict of every chosen
// statement, the first failure with its open box, the statement refuted with
// its witness, and the work it took.
#pragma once

#include <string>
#include <vector>

#include "scan/scan_geometry.h"

struct StatementResult {
  std::string name;
  std::string verdict;  // "proved", "failed" or "skipped" (not run after a failure)
};

struct CellRecord {
  CellId id;
  bool proved = false;  // every chosen statement proved and every certificate stored
  DoubleBounds damping, forcing;
  long examined = 0;  // boxes examined over all statements
  double cpu_seconds = 0, wall_seconds = 0;
  std::vector<StatementResult> statements;  // the chosen ones, in proof order
  std::string first_failed;                 // empty when proved
  std::vector<DoubleBounds> failed_box;     // its open box: angle, velocity[, damping, forcing]
  // A statement shown false for every parameter of the cell (empty when
  // none), and its witness: the state box (angle, velocity) on which the
  // Condition surely holds and whose images surely hold a counterexample.
  std::string refuted;
  std::vector<DoubleBounds> witness;

  // Proved or refuted: the cell is not split.
  bool Decided() const { return proved || !refuted.empty(); }
};
