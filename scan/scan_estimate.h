// --estimate: the cells a scan will prove and the time it will take, before it
// runs. A few cells of the starting grid are proved in a temporary folder (or,
// when the scan folder holds a journal, its finished cells are read instead);
// their mean wall time and the share of them that is neither proved nor
// refuted (and so split) give the expected count: every such cell makes four
// halves, with the same share at every level.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "scan/scan_run.h"

struct EstimateInput {
  long cells = 0;       // cells measured
  long split = 0;       // of them, neither proved nor refuted
  double wall_min = 0, wall_mean = 0, wall_max = 0;
};

struct ScanEstimate {
  long grid_cells = 0;      // the starting grid
  long max_cells = 0;       // every cell split down to the deepest level
  double expected_cells = 0;
  double seconds_per_cell = 0;
  double expected_seconds = 0;  // expected_cells x seconds per cell / cells at once
};

// The model: grid_cells x sum over levels 0..deepest of (4 x split share)^level,
// at most max_cells; time for cells_at_once cells in parallel.
ScanEstimate Estimate(const ScanGeometry& geometry, const EstimateInput& input, int cells_at_once);

// What the finished cells of a journal say.
EstimateInput InputFromCells(const ScanGeometry& geometry, const ScanCells& cells);

// Proves up to `samples` cells of the starting grid, on its diagonal, in a
// temporary folder that is removed afterwards. False with the reason when the
// folder cannot be made or a cell cannot be written; interrupted cells end it.
bool MeasureSampleCells(const ScanGeometry& geometry, const ScanRunSettings& settings, int samples,
                        EstimateInput* input, std::string* why);

// The estimate as the program prints it; basis says where the figures come from.
void WriteEstimate(std::ostream& out, const ScanGeometry& geometry, const EstimateInput& input,
                   const ScanEstimate& estimate, const std::string& basis);
