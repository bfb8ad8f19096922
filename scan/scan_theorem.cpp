/*
 * Turns finished cells into sentences about a rectangle of parameters. MarkedGrid paints the cells
 * a predicate picks onto the finest grid, LargestRectangle searches that grid, and FindTheorem
 * converts the index ranges found into parameter bounds. The predicate is the only difference
 * between the proved and the refuted rectangle. Index ranges are half open throughout: first is
 * included, end is not.
 */
#include "scan/scan_theorem.h"

#include <algorithm>

#include "proof/parameter_text.h"
#include "proof/statement_groups.h"

namespace {

// Subject compares only the number of names with this, so it must equal the size of the full
// catalogue.
constexpr std::size_t kAllStatements = 10;

std::string Subject(const std::vector<std::string>& chosen) {
  if (chosen.size() == kAllStatements) return "All ten statements hold";
  if (chosen.size() == 1) return chosen[0] + " holds";
  std::string text;
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    // Three names X, Y, Z become "X, Y and Z": the last one gets " and ", the others after the
    // first a comma.
    text += (k == 0 ? "" : k + 1 == chosen.size() ? " and " : ", ") + chosen[k];
  }
  return text + " hold";
}

// Position of a statement in proof order.
int StatementIndex(const std::string& name) {
  // The count runs on across groups instead of restarting, and an unknown name gets the total,
  // which sorts it after every known one.
  int k = 0;
  for (const StatementGroup& group : StatementGroups()) {
    for (const Statement& statement : group.statements) {
      if (statement.name == name) return k;
      ++k;
    }
  }
  return k;
}

}  // namespace

bool IsProved(const CellRecord& record) { return record.proved; }
bool IsRefuted(const CellRecord& record) { return !record.proved && !record.refuted.empty(); }

std::vector<bool> ProvedGrid(const ScanGeometry& g, const ScanCells& cells) { return MarkedGrid(g, cells, IsProved); }

std::vector<bool> MarkedGrid(const ScanGeometry& g, const ScanCells& cells, const std::function<bool(const CellRecord&)>& marked) {
  const long rows = g.FineRows();
  // Stored column after column: with 4 rows, column 2 and row 1 are at index 9. LargestRectangle
  // receives the grid in this layout.
  std::vector<bool> covered(static_cast<std::size_t>(g.FineColumns() * rows), false);
  for (const auto& entry : cells) {
    if (!marked(entry.second)) continue;
    const CellId& id = entry.first;
    // A cell above the deepest level covers a block of fine squares, so cells of different sizes
    // can join in one rectangle.
    for (long col = g.FineFirst(id.i, id.level); col < g.FineEnd(id.i, id.level); ++col) {
      for (long row = g.FineFirst(id.j, id.level); row < g.FineEnd(id.j, id.level); ++row) {
        covered[static_cast<std::size_t>(col * rows + row)] = true;
      }
    }
  }
  return covered;
}

ScanTheorem FindTheorem(const ScanGeometry& geometry, const ScanCells& cells, const std::function<bool(const CellRecord&)>& marked) {
  ScanTheorem theorem;
  theorem.cells =
      LargestRectangle(MarkedGrid(geometry, cells, marked), geometry.FineColumns(), geometry.FineRows());
  // Without a rectangle the bounds keep their default values, so callers test cells.found before
  // using them.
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

std::string RefutedText(const ScanTheorem& refuted, const ScanGeometry& g, const ScanCells& cells) {
  // The rectangle should come from FindTheorem with IsRefuted over these same cells, as the names
  // are gathered from them below.
  if (!refuted.cells.found) return "";
  // The statements refuted in the cells that meet the rectangle, in proof order.
  std::vector<std::string> names;
  for (const auto& entry : cells) {
    if (!IsRefuted(entry.second)) continue;
    const CellId& id = entry.first;
    // Strict comparisons of half-open ranges leave out cells that only share an edge: columns 4 to
    // 8 against a rectangle from 8 to 12 fail because 8 > 8 is false.
    const bool meets = g.FineFirst(id.i, id.level) < refuted.cells.col_end &&
                       g.FineEnd(id.i, id.level) > refuted.cells.col_first &&
                       g.FineFirst(id.j, id.level) < refuted.cells.row_end &&
                       g.FineEnd(id.j, id.level) > refuted.cells.row_first;
    if (meets && std::find(names.begin(), names.end(), entry.second.refuted) == names.end()) {
      names.push_back(entry.second.refuted);
    }
  }
  // Names were found in cell order, which says nothing about proof order.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return StatementIndex(a) < StatementIndex(b);
  });
  const std::string where = "every c in " + InwardDecimals(refuted.damping) + " and A in " + InwardDecimals(refuted.forcing);
  // A single name means that every refuted cell meeting the rectangle failed the same statement,
  // so it can be called false throughout.
  if (names.size() == 1) return names[0] + " is false for " + where + ".";
  std::string list;
  for (std::size_t k = 0; k < names.size(); ++k) list += (k ? ", " : "") + names[k];
  // Different cells may refute different statements, so no single one can be named for the whole
  // rectangle.
  return "For " + where + " one of " + list + " is false.";
}
