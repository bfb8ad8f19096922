/*
 * Checks a scan folder and turns the result into an exit status. Each journal cell marked proved
 * has its box recomputed and its certificates verified, and then marks the finest grid cells it
 * covers. The theorem's box is translated to the same fine grid, and it holds only if every fine
 * cell inside it is marked. The journal must be read first, since its header fixes the grid and
 * the list of statements.
 */
#include "check/scan_check.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace check {

namespace {

std::string HexOf4(const CellParameters& b) {
  char text[160];
  std::snprintf(text, sizeof(text), "%a %a %a %a", b.damping_lo, b.damping_hi, b.forcing_lo, b.forcing_hi);
  return text;
}

// The parameters line of a version 2 certificate: its third line.
std::string ParametersLine(const std::string& text) {
  std::size_t start = 0;
  // Skips two newlines to reach the third line. A text with fewer than three complete lines gives
  // an empty string, which cannot equal the expected line, so CheckCell reports a mismatch.
  for (int line = 1; line < 3; ++line) {
    start = text.find('\n', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  const std::size_t end = text.find('\n', start);
  return end == std::string::npos ? "" : text.substr(start, end - start);
}

// Why the cell does not count as proved; empty when it does.
std::string CheckCell(const std::string& dir, const ScanHeader& h, const ScanCellLine& cell,
                      const CellCertificateCheck& verify) {
  // The journal's bounds must equal the recomputed ones exactly. From here on cell.box can stand
  // for the computed box.
  if (!(cell.box == CellBox(h, cell.level, cell.i, cell.j))) return "its bounds are not the cell's box";
  for (const std::string& name : h.names) {
    const std::string path = dir + "/cells/" + cell.id + "/" + name + ".cert.gz";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    std::string text;
    if (!in || !Gunzip(data.str(), &text)) return path + " is missing or not complete gzip data";
    // This compares text, not numbers: the line must spell the four bounds exactly as "%a" prints
    // them.
    if (ParametersLine(text) != "parameters " + HexOf4(cell.box)) {
      return name + ": the certificate's parameters line is not the cell's box";
    }
    const CertificateOutcome outcome = verify(text, cell.box);
    if (outcome.outcome != Outcome::Verified) {
      return name + ": " + (outcome.outcome == Outcome::Rejected ? "rejected" : "unreadable") + " at line " +
             std::to_string(outcome.line) + ": " + outcome.why;
    }
    // Without this, a valid certificate of one statement stored under another's name would count
    // for both.
    if (!outcome.statement || NameOf(*outcome.statement) != name) return name + ": the certificate proves another statement";
  }
  return "";
}

// The theorem box as fine index ranges [c0, c1) x [a0, a1); false when its
// bounds are not grid points of the deepest level.
bool FineRange(const ScanHeader& h, const CellParameters& t, long* c0, long* c1, long* a0, long* a1) {
  // With n = 4 and deepest = 3 there are 32 fine columns.
  const long cols = h.n << h.deepest, rows = h.m << h.deepest;
  *c0 = *c1 = *a0 = *a1 = -1;
  // Damping bounds do not depend on the row, so row 0 serves for all. The first match gives the
  // low end and the last match the high end, which keeps the range widest if rounding makes
  // several fine cells share a bound. The end is k + 1 because the range is half open.
  for (long k = 0; k < cols; ++k) {
    const CellParameters b = CellBox(h, h.deepest, k, 0);
    if (b.damping_lo == t.damping_lo && *c0 < 0) *c0 = k;
    if (b.damping_hi == t.damping_hi) *c1 = k + 1;
  }
  for (long k = 0; k < rows; ++k) {
    const CellParameters b = CellBox(h, h.deepest, 0, k);
    if (b.forcing_lo == t.forcing_lo && *a0 < 0) *a0 = k;
    if (b.forcing_hi == t.forcing_hi) *a1 = k + 1;
  }
  return *c0 >= 0 && *a0 >= 0 && *c1 > *c0 && *a1 > *a0;
}

}  // namespace

int CheckScanFolder(const std::string& dir, const CellCertificateCheck& verify, std::ostream& out, std::ostream& err) {
  const ScanJournal journal = ReadScanJournal(dir);
  if (!journal.ok) {
    err << "pendulum_check: " << dir << ": " << journal.why << "\n";
    return 2;
  }
  const ScanHeader& h = journal.header;
  const long rows = h.m << h.deepest;
  // One flag per finest cell, with cell (c, a) at index c * rows + a.
  std::vector<bool> covered(static_cast<std::size_t>((h.n << h.deepest) * rows), false);
  std::set<std::string> seen;
  long verified = 0, rejected = 0, not_proved = 0;
  for (const ScanCellLine& cell : journal.cells) {
    std::string why = cell.damaged ? "damaged journal line: " + cell.why : "";
    // Damaged lines are not entered in seen, because the test stops at why.empty(). A repeated id
    // is rejected even when the line says failed.
    if (why.empty() && !seen.insert(cell.id).second) why = "the cell is in the journal twice";
    if (why.empty() && !cell.proved) {
      ++not_proved;
      continue;
    }
    if (why.empty()) why = CheckCell(dir, h, cell, verify);
    if (!why.empty()) {
      ++rejected;
      out << "journal line " << cell.line << (cell.id.empty() ? "" : " (cell " + cell.id + ")") << ": REJECTED, "
          << why << "\n"
          << std::flush;
      continue;
    }
    ++verified;
    // A cell of level L covers 2^(deepest - L) fine cells per side. With deepest = 3, column 1 of
    // level 1 has shift 2 and marks fine columns 4 to 7.
    const long shift = h.deepest - cell.level;
    for (long c = cell.i << shift; c < (cell.i + 1) << shift; ++c) {
      for (long a = cell.j << shift; a < (cell.j + 1) << shift; ++a) covered[static_cast<std::size_t>(c * rows + a)] = true;
    }
    out << "cell " << cell.id << ": " << h.names.size() << " certificate" << (h.names.size() == 1 ? "" : "s")
        << " verified for (c lo, c hi, A lo, A hi) = " << HexOf4(cell.box) << "\n"
        << std::flush;
  }
  out << verified << " proved cells verified, " << rejected << " rejected, " << not_proved << " not proved\n";
  CellParameters theorem;
  std::string why;
  if (!ReadScanTheorem(dir, &theorem, &why)) {
    out << "No theorem checked: " << why << "\n";
    // A rejected cell outranks a missing theorem in the exit status.
    return rejected > 0 ? 1 : 2;
  }
  long c0, c1, a0, a1;
  // When no fine range is found, holds is false and the loops below do not run, so the -1 marks
  // are not used as indices.
  bool holds = FineRange(h, theorem, &c0, &c1, &a0, &a1);
  for (long c = c0; holds && c < c1; ++c) {
    for (long a = a0; holds && a < a1; ++a) holds = covered[static_cast<std::size_t>(c * rows + a)];
  }
  out << "Theorem of scan.json, (c lo, c hi, A lo, A hi) = " << HexOf4(theorem) << ": "
      << (holds ? "covered by verified cells" : "REJECTED, not covered by verified cells") << "\n";
  if (!holds) ++rejected;
  return rejected > 0 ? 1 : 0;
}

}  // namespace check
