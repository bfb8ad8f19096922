#include "scan/scan_theorem.h"

#include "proof/parameter_text.h"

namespace {

constexpr std::size_t kAllStatements = 10;

std::string Subject(const std::vector<std::string>& chosen) {
  if (chosen.size() == kAllStatements) return "All ten statements hold";
  if (chosen.size() == 1) return chosen[0] + " holds";
  std::string text;
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    text += (k == 0 ? "" : k + 1 == chosen.size() ? " and " : ", ") + chosen[k];
  }
  return text + " hold";
}

}  // namespace

std::vector<bool> ProvedGrid(const ScanGeometry& g, const ScanCells& cells) {
  const long rows = g.FineRows();
  std::vector<bool> covered(static_cast<std::size_t>(g.FineColumns() * rows), false);
  for (const auto& entry : cells) {
    if (!entry.second.proved) continue;
    const CellId& id = entry.first;
    for (long col = g.FineFirst(id.i, id.level); col < g.FineEnd(id.i, id.level); ++col) {
      for (long row = g.FineFirst(id.j, id.level); row < g.FineEnd(id.j, id.level); ++row) {
        covered[static_cast<std::size_t>(col * rows + row)] = true;
      }
    }
  }
  return covered;
}

ScanTheorem FindTheorem(const ScanGeometry& geometry, const ScanCells& cells) {
  ScanTheorem theorem;
  theorem.cells = LargestRectangle(ProvedGrid(geometry, cells), geometry.FineColumns(), geometry.FineRows());
  if (theorem.cells.found) {
    theorem.damping = geometry.FineDamping(theorem.cells.col_first, theorem.cells.col_end);
    theorem.forcing = geometry.FineForcing(theorem.cells.row_first, theorem.cells.row_end);
  }
  return theorem;
}

std::string OutwardDecimals(const DoubleBounds& b) { return OuterIntervalText(b.lo, b.hi); }

std::string InwardDecimals(const DoubleBounds& b) { return InnerIntervalText(b.lo, b.hi); }

std::string TheoremText(const ScanTheorem& theorem, const std::vector<std::string>& chosen) {
  if (!theorem.cells.found) return "No cell was proved: the scan proves nothing for a box of parameters.";
  return Subject(chosen) + " for every c in " + InwardDecimals(theorem.damping) + " and A in " +
         InwardDecimals(theorem.forcing) + ".";
}
