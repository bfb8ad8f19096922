/*
 * Writes a scan's results in two forms, a JSON document and a CSV table with one row per cell.
 * Both take the cells from the summary's map in its order and name each cell's outcome through
 * CellVerdict, so counts, area shares and rows agree. Shares turns the verdicts into fractions of
 * the window, leaving out split cells so that no area counts twice. Interval ends go out in hex,
 * which keeps the exact double, and as decimals rounded outward. The summary's geometry and cells
 * pointers must be set before either writer is called.
 */
#include "scan/scan_report.h"

#include <cstdio>
#include <ostream>

#include "proof/certificate_writer.h"
#include "proof/parameter_text.h"
#include "proof/summary_json.h"
#include "scan/scan_run.h"

namespace {

// Three decimals, for times: 1.23456 becomes 1.235. Output that does not fit the 40 bytes is cut
// off by snprintf, not written past the end.
std::string Fixed(double x) {
  char text[40];
  std::snprintf(text, sizeof(text), "%.3f", x);
  return text;
}

// A stream prints a bool as 1 or 0 by default, which a JSON reader would take for a number.
const char* Bool(bool b) { return b ? "true" : "false"; }

// {"hex": [lo, hi], "decimal": [lo rounded down, hi rounded up]}
std::string Bounds(const DoubleBounds& b) {
  return "{\"hex\": [" + JsonString(HexDouble(b.lo)) + ", " + JsonString(HexDouble(b.hi)) + "], \"decimal\": [" +
         JsonString(DecimalBelow(b.lo)) + ", " + JsonString(DecimalAbove(b.hi)) + "]}";
}

std::string Names(const std::vector<std::string>& names) {
  std::string text = "[";
  for (std::size_t k = 0; k < names.size(); ++k) text += (k ? ", " : "") + JsonString(names[k]);
  return text + "]";
}

// Writes one cell as a JSON object without a trailing newline or comma; WriteScanJson puts the
// separators between cells.
void WriteCell(std::ostream& out, const ScanGeometry& g, const CellRecord& r) {
  out << "    {\"id\": " << JsonString(CellName(r.id)) << ", \"level\": " << r.id.level << ", \"i\": " << r.id.i
      << ", \"j\": " << r.id.j << ", \"verdict\": " << JsonString(CellVerdict(g, r))
      << ",\n     \"damping\": " << Bounds(r.damping) << ",\n     \"forcing\": " << Bounds(r.forcing)
      << ",\n     \"statements\": {";
  for (std::size_t k = 0; k < r.statements.size(); ++k) {
    out << (k ? ", " : "") << JsonString(r.statements[k].name) << ": " << JsonString(r.statements[k].verdict);
  }
  // A value that does not apply is written as null and its key stays, so each cell has the same
  // keys whatever its verdict.
  out << "},\n     \"first_failed\": " << (r.proved ? "null" : JsonString(r.first_failed)) << ", \"refuted\": ";
  if (r.refuted.empty()) {
    out << "null";
  } else {
    out << "{\"statement\": " << JsonString(r.refuted) << ", \"witness\": [";
    for (std::size_t k = 0; k < r.witness.size(); ++k) out << (k ? ", " : "") << Bounds(r.witness[k]);
    out << "]}";
  }
  out << ",\n     \"failed_box\": ";
  if (r.proved) {
    out << "null";
  } else {
    // For a cell that is not proved this is a list even when the record holds no box, so null here
    // means proved and nothing else.
    out << "[";
    for (std::size_t k = 0; k < r.failed_box.size(); ++k) out << (k ? ", " : "") << Bounds(r.failed_box[k]);
    out << "]";
  }
  out << ",\n     \"examined\": " << r.examined << ", \"cpu_seconds\": " << Fixed(r.cpu_seconds)
      << ", \"wall_seconds\": " << Fixed(r.wall_seconds) << "}";
}

}  // namespace

std::string CellVerdict(const ScanGeometry& geometry, const CellRecord& record) {
  if (record.proved) return "proved";
  if (!record.refuted.empty()) return "refuted";
  // The answer comes from the geometry alone: a splittable cell is called split whether or not its
  // children have been finished yet.
  return geometry.CanSplit(record.id) ? "split" : "undecided";
}

ScanShares Shares(const ScanGeometry& g, const ScanCells& cells) {
  ScanShares shares;
  // Converting to double before the multiplication keeps the product out of integer arithmetic.
  const double grid_cells = static_cast<double>(g.columns()) * g.rows();
  for (const auto& entry : cells) {
    // Each level divides a cell's area by 4, so the shift gives 4^level. On a 10 by 5 grid a cell
    // of level 2 covers 1 / (50 * 16) = 0.00125 of the window. With a 64-bit long the level must
    // not exceed 31.
    const double share = 1.0 / (grid_cells * static_cast<double>(1L << (2 * entry.first.level)));
    const std::string verdict = CellVerdict(g, entry.second);
    // Split cells match none of the three names, so the shares add up to less than 1 while parts
    // of the window have no final verdict.
    if (verdict == "proved") shares.proved += share;
    if (verdict == "refuted") shares.refuted += share;
    if (verdict == "undecided") shares.undecided += share;
  }
  return shares;
}

void WriteScanJson(std::ostream& out, const ScanSummary& s, const ScanFacts& facts) {
  const ScanGeometry& g = *s.geometry;
  long examined = 0, proved = 0, refuted = 0, undecided = 0;
  double cpu = 0, cell_wall = 0;
  for (const auto& entry : *s.cells) {
    // Boxes and times are summed over every cell in the map, split ones included, since work was
    // spent on them too. Cells proved side by side each add their own wall time, so that sum can
    // exceed the time the run took.
    examined += entry.second.examined;
    cpu += entry.second.cpu_seconds;
    cell_wall += entry.second.wall_seconds;
    const std::string verdict = CellVerdict(g, entry.second);
    // The comparison adds 1 or 0. Split cells enter none of the three counts, which is why
    // cells_examined can be larger than their sum.
    proved += verdict == "proved";
    refuted += verdict == "refuted";
    undecided += verdict == "undecided";
  }
  const ScanShares shares = Shares(g, *s.cells);
  // From the first to the last line of the finest grid, which spans the whole window.
  const DoubleBounds window_c = g.FineDamping(0, g.FineColumns()), window_a = g.FineForcing(0, g.FineRows());
  out << "{\n"
      << "  \"program\": \"pendulum_scan\",\n"
      << "  \"version\": " << JsonString(facts.commit) << ",\n"
      << "  \"compiler\": " << JsonString(facts.compiler) << ",\n"
      << "  \"flags\": " << JsonString(facts.flags) << ",\n"
      << "  \"threshold\": " << facts.threshold << ",\n"
      << "  \"jobs\": " << facts.jobs << ",\n"
      << "  \"date\": " << JsonString(IsoDate(facts.date)) << ",\n"
      << "  \"window\": {\"damping_text\": " << JsonString(s.settings.damping)
      << ", \"forcing_text\": " << JsonString(s.settings.forcing) << ",\n"
      << "             \"damping\": " << Bounds(window_c) << ",\n"
      << "             \"forcing\": " << Bounds(window_a) << "},\n"
      << "  \"grid\": [" << g.columns() << ", " << g.rows() << "],\n"
      << "  \"min_cell\": " << JsonString(s.settings.min_cell) << ",\n"
      << "  \"deepest_level\": " << g.deepest() << ",\n"
      << "  \"statements\": " << Names(s.chosen) << ",\n"
      << "  \"every_statement\": " << Bool(s.settings.every_statement) << ",\n"
      << "  \"all_proved\": " << Bool(refuted + undecided == 0) << ",\n"
      << "  \"files_complete\": " << Bool(facts.files_complete) << ",\n"
      << "  \"cells_examined\": " << s.cells->size() << ",\n"
      << "  \"cells_proved\": " << proved << ",\n"
      << "  \"cells_not_proved\": " << refuted + undecided << ",\n"
      << "  \"cells_refuted\": " << refuted << ",\n"
      << "  \"cells_undecided\": " << undecided << ",\n"
      << "  \"proved_area_share\": " << shares.proved << ",\n"
      << "  \"refuted_area_share\": " << shares.refuted << ",\n"
      << "  \"undecided_area_share\": " << shares.undecided << ",\n"
      << "  \"boxes_examined\": " << examined << ",\n"
      << "  \"cpu_seconds\": " << Fixed(cpu) << ",\n"
      << "  \"cell_wall_seconds\": " << Fixed(cell_wall) << ",\n"
      << "  \"wall_seconds\": " << Fixed(facts.wall_seconds) << ",\n"
      << "  \"theorem\": {\"found\": " << Bool(s.theorem.cells.found);
  // Bounds, claim and cell indices are written only for a rectangle that was found. A reader must
  // test found first; the text key is there in both cases.
  if (s.theorem.cells.found) {
    out << ",\n              \"damping\": " << Bounds(s.theorem.damping)
        << ",\n              \"forcing\": " << Bounds(s.theorem.forcing)
        << ",\n              \"claim\": {\"damping\": " << JsonString(InwardDecimals(s.theorem.damping))
        << ", \"forcing\": " << JsonString(InwardDecimals(s.theorem.forcing)) << "}"
        << ",\n              \"fine_cells\": [" << s.theorem.cells.col_first << ", " << s.theorem.cells.col_end
        << ", " << s.theorem.cells.row_first << ", " << s.theorem.cells.row_end << "]";
  }
  out << ",\n              \"text\": " << JsonString(s.theorem_text) << "},\n"
      << "  \"refuted_rectangle\": {\"found\": " << Bool(s.refuted.cells.found);
  if (s.refuted.cells.found) {
    out << ",\n              \"damping\": " << Bounds(s.refuted.damping)
        << ",\n              \"forcing\": " << Bounds(s.refuted.forcing)
        << ",\n              \"claim\": {\"damping\": " << JsonString(InwardDecimals(s.refuted.damping))
        << ", \"forcing\": " << JsonString(InwardDecimals(s.refuted.forcing)) << "}";
  }
  out << ",\n              \"text\": " << JsonString(s.refuted_text) << "},\n"
      << "  \"cells\": [";
  // The separator goes before each cell and gains its comma after the first, so no comma follows
  // the last one.
  const char* separator = "\n";
  for (const auto& entry : *s.cells) {
    out << separator;
    WriteCell(out, g, entry.second);
    separator = ",\n";
  }
  out << "\n  ]\n}\n";
}

void WriteCellsCsv(std::ostream& out, const ScanSummary& s) {
  // The header and the row code below must keep the same order: 22 fixed columns, then one for
  // each chosen statement. Fields are not quoted, so statement names must contain no comma or line
  // break.
  out << "id,level,i,j,verdict,damping_lo,damping_hi,forcing_lo,forcing_hi,damping_lo_hex,damping_hi_hex,"
         "forcing_lo_hex,forcing_hi_hex,first_failed,examined,cpu_seconds,wall_seconds,refuted,"
         "witness_angle_lo_hex,witness_angle_hi_hex,witness_velocity_lo_hex,witness_velocity_hi_hex";
  for (const std::string& name : s.chosen) out << "," << name;
  out << "\n";
  for (const auto& entry : *s.cells) {
    const CellRecord& r = entry.second;
    out << CellName(r.id) << "," << r.id.level << "," << r.id.i << "," << r.id.j << ","
        << CellVerdict(*s.geometry, r) << "," << DecimalBelow(r.damping.lo) << "," << DecimalAbove(r.damping.hi) << ","
        << DecimalBelow(r.forcing.lo) << "," << DecimalAbove(r.forcing.hi) << "," << HexDouble(r.damping.lo) << "," << HexDouble(r.damping.hi)
        << "," << HexDouble(r.forcing.lo) << "," << HexDouble(r.forcing.hi) << "," << r.first_failed << "," << r.examined << ","
        << Fixed(r.cpu_seconds) << "," << Fixed(r.wall_seconds) << "," << r.refuted;
    // Runs twice whatever the witness holds, so a cell without one still fills its four columns
    // and the statement columns after them stay aligned.
    for (std::size_t k = 0; k < 2; ++k) {
      const bool has = k < r.witness.size();
      out << "," << (has ? HexDouble(r.witness[k].lo) : "") << "," << (has ? HexDouble(r.witness[k].hi) : "");
    }
    // One column per chosen statement: its verdict in the cell.
    for (const std::string& name : s.chosen) {
      // Stands for a chosen statement that the record has no result for.
      std::string verdict = "skipped";
      for (const StatementResult& result : r.statements) {
        if (result.name == name) verdict = result.verdict;
      }
      // Replaces the recorded verdict: a statement stored as failed shows as refuted here, while
      // the cell's statements in the JSON keep the stored word.
      if (name == r.refuted) verdict = "refuted";
      out << "," << verdict;
    }
    out << "\n";
  }
}
