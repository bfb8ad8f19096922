#include "scan/scan_estimate.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "scan/scan_display.h"

namespace fs = std::filesystem;

namespace {

void Add(EstimateInput* input, const CellRecord& record, bool split) {
  const double wall = record.wall_seconds;
  input->wall_min = input->cells == 0 ? wall : std::min(input->wall_min, wall);
  input->wall_max = std::max(input->wall_max, wall);
  input->wall_mean = (input->wall_mean * static_cast<double>(input->cells) + wall) / static_cast<double>(input->cells + 1);
  ++input->cells;
  input->split += split ? 1 : 0;
}

}  // namespace

ScanEstimate Estimate(const ScanGeometry& g, const EstimateInput& input, int cells_at_once) {
  ScanEstimate e;
  e.grid_cells = static_cast<long>(g.columns()) * g.rows();
  double level_cells = static_cast<double>(e.grid_cells);
  const double share = input.cells > 0 ? static_cast<double>(input.split) / static_cast<double>(input.cells) : 1.0;
  for (int level = 0; level <= g.deepest(); ++level) {
    e.max_cells += static_cast<long>(e.grid_cells) << (2 * level);
    e.expected_cells += level_cells;
    level_cells *= 4 * share;
  }
  e.expected_cells = std::min(e.expected_cells, static_cast<double>(e.max_cells));
  e.seconds_per_cell = input.wall_mean;
  e.expected_seconds = e.expected_cells * e.seconds_per_cell / std::max(1, cells_at_once);
  return e;
}

EstimateInput InputFromCells(const ScanGeometry& g, const ScanCells& cells) {
  EstimateInput input;
  for (const auto& entry : cells) {
    // Cells of the deepest level are never split: they say nothing of the share.
    if (g.CanSplit(entry.first)) Add(&input, entry.second, !entry.second.Decided());
  }
  if (input.cells == 0) {
    for (const auto& entry : cells) Add(&input, entry.second, false);
    input.split = 0;
  }
  return input;
}

bool MeasureSampleCells(const ScanGeometry& g, const ScanRunSettings& settings, int samples, EstimateInput* input,
                        std::string* why) {
  std::string pattern = (fs::temp_directory_path() / "pendulum-scan-estimate-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    *why = "cannot make a temporary folder for the sample cells";
    return false;
  }
  ScanRunSettings sample = settings;
  sample.out_dir = pattern;
  sample.observer = nullptr;
  // At most one cell per column or row of the longer side: no cell twice.
  const long count = std::min<long>(samples, std::max(g.columns(), g.rows()));
  bool ok = true;
  for (long s = 0; s < count && ok; ++s) {
    // Along the diagonal of the starting grid: from the lower left corner
    // through the middle to the upper right.
    const CellId id{0, (2 * s + 1) * g.columns() / (2 * count), (2 * s + 1) * g.rows() / (2 * count)};
    CellRecord record;
    ok = ProveScanCell(g, sample, id, &record, why) == ScanEnd::kDecided;
    if (ok) Add(input, record, !record.Decided() && g.CanSplit(id));
    if (!ok && why->empty()) *why = "interrupted";
  }
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
  return ok;
}

void WriteEstimate(std::ostream& out, const ScanGeometry& g, const EstimateInput& input, const ScanEstimate& e,
                   const std::string& basis) {
  out << "Estimate: " << e.grid_cells << " starting cell" << (e.grid_cells == 1 ? "" : "s") << ", "
      << e.max_cells << " at most (every cell split down to level " << g.deepest() << ").\n"
      << "From " << basis << ": " << input.cells << " cell" << (input.cells == 1 ? "" : "s") << ", "
      << Duration(input.wall_min) << " to " << Duration(input.wall_max) << " each (mean "
      << Duration(input.wall_mean) << "), " << input.split << " neither proved nor refuted.\n"
      << "Expected: about " << std::llround(e.expected_cells) << " cells, about " << Duration(e.expected_seconds)
      << " (between " << Duration(static_cast<double>(e.grid_cells) * e.expected_seconds / std::max(1.0, e.expected_cells))
      << " if no cell is split and "
      << Duration(static_cast<double>(e.max_cells) * e.expected_seconds / std::max(1.0, e.expected_cells))
      << " if every one is).\n";
}
