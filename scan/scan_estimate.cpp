/*
 * Predicts the length of a scan from the wall times of a few cells. The times come either from
 * cells finished earlier or from sample cells proved here, and both pass through AddMeasuredCell
 * into one EstimateInput. Estimate turns those sums into cell counts and seconds, and
 * WriteEstimate prints them beside the raw figures. An EstimateInput has to start zeroed, because
 * a count of 0 marks the first cell.
 */
#include "scan/scan_estimate.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "scan/scan_display.h"

namespace fs = std::filesystem;

void AddMeasuredCell(EstimateInput* input, const CellRecord& record, bool split) {
  const double wall = record.wall_seconds;
  // The first cell sets the minimum outright; compared with the initial 0, no later time could
  // ever replace it.
  input->wall_min = input->cells == 0 ? wall : std::min(input->wall_min, wall);
  input->wall_max = std::max(input->wall_max, wall);
  ++input->cells;
  if (split) {
    ++input->split;
    input->undecided_seconds += wall;
  } else {
    // A level-2 cell that took 3 s covers 1/16 of a starting cell and so adds 48 s.
    input->decided_level0_seconds += wall * static_cast<double>(1L << (2 * record.id.level));
  }
}

ScanEstimate Estimate(const ScanGeometry& g, const EstimateInput& input, int cells_at_once) {
  ScanEstimate e;
  e.grid_cells = static_cast<long>(g.columns()) * g.rows();
  const long decided = input.cells - input.split;
  // With nothing measured every cell is taken to split, so the expected count becomes the maximum.
  const double share = input.cells > 0 ? static_cast<double>(input.split) / static_cast<double>(input.cells) : 1.0;
  double level_cells = static_cast<double>(e.grid_cells), undecided_area = 1, decided_area = 0;
  for (int level = 0; level <= g.deepest(); ++level) {
    e.max_cells += static_cast<long>(e.grid_cells) << (2 * level);
    e.expected_cells += level_cells;
    // Of the window's area, the part decided at this level, and what goes on.
    decided_area += undecided_area * (1 - share);
    // With 64 starting cells, three levels and a share of 0.5, the levels hold 64, 128 and 256
    // cells, 448 in all, and 0.875 of the area ends up decided.
    undecided_area *= share;
    level_cells *= 4 * share;
  }
  e.expected_cells = std::min(e.expected_cells, static_cast<double>(e.max_cells));
  const double decided_mean = decided > 0 ? input.decided_level0_seconds / static_cast<double>(decided) : 0;
  const double undecided_mean = input.split > 0 ? input.undecided_seconds / static_cast<double>(input.split) : 0;
  e.decided_seconds = decided_mean * static_cast<double>(e.grid_cells) * decided_area;
  // The share applies at the deepest level too: of 448 expected cells, 224 cost the undecided
  // mean.
  e.undecided_seconds = undecided_mean * e.expected_cells * share;
  e.expected_seconds = (e.decided_seconds + e.undecided_seconds) / std::max(1, cells_at_once);
  return e;
}

EstimateInput InputFromCells(const ScanGeometry& g, const ScanCells& cells) {
  EstimateInput input;
  for (const auto& entry : cells) {
    // A cell of the deepest level is never split: it says nothing of the
    // share, but a decided one says what deciding costs.
    const bool undecided = !entry.second.Decided();
    if (g.CanSplit(entry.first) || !undecided) AddMeasuredCell(&input, entry.second, undecided);
  }
  return input;
}

bool MeasureSampleCells(const ScanGeometry& g, const ScanRunSettings& settings, int samples, EstimateInput* input,
                        std::string* why) {
  std::string pattern = (fs::temp_directory_path() / "pendulum-scan-estimate-XXXXXX").string();
  // mkdtemp replaces the X's in place, so from here on pattern is the folder's real name.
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
  // On an 8x8 grid 4 samples take the indices 1, 3, 5 and 7.
  for (long s = 0; s < count && ok; ++s) {
    // Along the diagonal of the starting grid: from the lower left corner
    // through the middle to the upper right.
    const CellId id{0, (2 * s + 1) * g.columns() / (2 * count), (2 * s + 1) * g.rows() / (2 * count)};
    CellRecord record;
    // kDecided only says that the cell's run came to its end; the record can still be undecided.
    ok = ProveScanCell(g, sample, id, &record, why) == ScanEnd::kDecided;
    if (ok) AddMeasuredCell(input, record, !record.Decided() && g.CanSplit(id));
    if (!ok && why->empty()) *why = "interrupted";
  }
  // Runs after a failed or interrupted sample as well, and an error in removing the folder does
  // not change the result.
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
  return ok;
}

// The two parts are for one cell at a time, the total for several: parts of 560 s and 240 s give
// 200 s with four at once.
void WriteEstimate(std::ostream& out, const ScanGeometry& g, const EstimateInput& input, const ScanEstimate& e,
                   const std::string& basis) {
  out << "Estimate: " << e.grid_cells << " starting cell" << (e.grid_cells == 1 ? "" : "s") << ", "
      << e.max_cells << " at most (every cell split down to level " << g.deepest() << ").\n"
      << "From " << basis << ": " << input.cells << " cell" << (input.cells == 1 ? "" : "s") << ", "
      << Duration(input.wall_min) << " to " << Duration(input.wall_max) << " each, " << input.split
      << " neither proved nor refuted.\n"
      << "Expected: about " << std::llround(e.expected_cells) << " cells, about " << Duration(e.expected_seconds)
      << " (proved and refuted cells " << Duration(e.decided_seconds) << ", the others "
      << Duration(e.undecided_seconds) << ", for one cell at a time).\n";
}
