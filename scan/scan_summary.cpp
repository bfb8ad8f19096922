/*
 * Makes one pass over the finished cells, sorting each by its CellVerdict into a count or a list,
 * and only then writes the report, since the opening sentence needs the final totals. The area
 * percentages come from a separate call to Shares over the same cells. Both geometry and cells are
 * reached through pointers in the summary, so they must be set before the call.
 */
#include "scan/scan_summary.h"

#include <cstdio>
#include <ostream>

#include "scan/scan_display.h"
#include "scan/scan_theorem.h"

namespace {

// "    its open box: angle [..], velocity [..], c [..], A [..]" (decimals
// rounded outward: the box the failing statement could not settle).
std::string FailingBoxLine(const CellRecord& r) {
  static const char* const kNames[] = {"angle", "velocity", "c", "A"};
  // A record without a failing box adds no line, so the cell's own line stands alone in the list.
  if (r.failed_box.empty()) return "";
  std::string line = "    its open box:";
  // The bound of 4 keeps k inside kNames, whatever the length of failed_box.
  for (std::size_t k = 0; k < r.failed_box.size() && k < 4; ++k) {
    line += std::string(k ? ", " : " ") + kNames[k] + " " + OutwardDecimals(r.failed_box[k]);
  }
  return line + "\n";
}

// "    its witness: angle [..], velocity [..]" (decimals rounded outward).
std::string WitnessLine(const CellRecord& r) {
  static const char* const kNames[] = {"angle", "velocity"};
  std::string line = "    its witness:";
  for (std::size_t k = 0; k < r.witness.size() && k < 2; ++k) {
    line += std::string(k ? ", " : " ") + kNames[k] + " " + OutwardDecimals(r.witness[k]);
  }
  return line + "\n";
}

std::string Cells(long n) { return std::to_string(n) + (n == 1 ? " cell" : " cells"); }

std::string Percent(double share) {
  char text[32];
  // Rounds to one decimal: a share of 0.1234 prints as 12.3%.
  std::snprintf(text, sizeof(text), "%.1f%%", 100.0 * share);
  return text;
}

// The cells of one verdict, at most kListed, then how many more.
constexpr long kListed = 10;
struct CellList {
  long count = 0;
  std::string text;
  void Add(const std::string& lines) {
    // The count keeps growing after the text stops, so Shown can tell how many were left out: 12
    // calls store 10 entries and give "... and 2 more".
    if (++count <= kListed) text += lines;
  }
  std::string Shown(const std::string& title) const {
    if (count == 0) return "";
    return title + ":\n" + text +
           (count > kListed ? "  ... and " + std::to_string(count - kListed) + " more (see cells.csv)\n" : "");
  }
};

}  // namespace

void WriteSummaryText(std::ostream& out, const std::string& folder, const ScanSummary& s, double wall_seconds) {
  long proved = 0, split = 0, boxes = 0;
  CellList undecided, refuted;
  // The map runs in the order of CellId, so that order decides which cells get into the shortened
  // lists.
  for (const auto& entry : *s.cells) {
    const CellRecord& r = entry.second;
    const std::string verdict = CellVerdict(*s.geometry, r);
    // A comparison adds 1 when true and 0 when false.
    proved += verdict == "proved";
    split += verdict == "split";
    boxes += r.examined;
    if (verdict == "undecided") undecided.Add("  " + CellLine(*s.geometry, r) + "\n" + FailingBoxLine(r));
    if (verdict == "refuted") refuted.Add("  " + CellLine(*s.geometry, r) + "\n" + WitnessLine(r));
  }
  const ScanShares shares = Shares(*s.geometry, *s.cells);
  // Fine indices from 0 to the full column and row counts span the whole window.
  out << "Scan of c in " << InwardDecimals(s.geometry->FineDamping(0, s.geometry->FineColumns())) << ", A in "
      << InwardDecimals(s.geometry->FineForcing(0, s.geometry->FineRows())) << ": " << Cells(static_cast<long>(s.cells->size()))
      << " examined, " << proved << " proved, " << refuted.count << " refuted, " << undecided.count
      << " undecided at the smallest size, " << split << " split; " << boxes << " boxes.\n"
      << "Area: " << Percent(shares.proved) << " proved, " << Percent(shares.refuted) << " refuted, "
      << Percent(shares.undecided) << " undecided.\n"
      << refuted.Shown("Refuted") << undecided.Shown("Undecided") << s.theorem_text << "\n";
  // Written only when there is text, so that a scan without a refuted region leaves no blank line.
  if (!s.refuted_text.empty()) out << s.refuted_text << "\n";
  out << "Wall time " << Duration(wall_seconds) << ".\n"
      << "Scan folder: " << folder << "/ (journal, cells/, scan.json, cells.csv, region.json)\n";
}
