// --estimate: the cells a scan will prove and the time it will take, before it
// runs. A few cells of the starting grid are proved in a temporary folder (or,
// when the scan folder holds a journal, its finished cells are read instead).
// The share s of them that is neither proved nor refuted (and so split) gives
// the expected count: every such cell makes four halves, with the same share
// at every level. The time has two parts: a decided (proved or refuted) cell
// costs in proportion to its area, as the proofs of the default window's cells
// do, so the decided cells of all levels together cost their level-0 mean
// time times G (1 - s) (1 + s + s^2 + ...); an undecided cell ends at its
// first small open box and costs its mean time whatever its size.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "scan/scan_run.h"

struct EstimateInput {
  long cells = 0;  // cells measured
  long split = 0;  // of them, neither proved nor refuted
  double wall_min = 0, wall_max = 0;
  // Wall seconds of the decided cells, each scaled to a cell of the starting
  // grid (times 4^level), and of the others.
  double decided_level0_seconds = 0, undecided_seconds = 0;
};

struct ScanEstimate {
  long grid_cells = 0;  // the starting grid
  long max_cells = 0;   // every cell split down to the deepest level
  double expected_cells = 0;
  double decided_seconds = 0, undecided_seconds = 0;  // for one cell at a time
  double expected_seconds = 0;                         // both, for cells_at_once cells in parallel
};

// The model above, for cells_at_once cells in parallel.
ScanEstimate Estimate(const ScanGeometry& geometry, const EstimateInput& input, int cells_at_once);

// Adds one measured cell.
void AddMeasuredCell(EstimateInput* input, const CellRecord& record, bool split);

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
