#include "check/scan_check.h"

#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "check/decimal_text.h"
#include "check/line_source.h"
#include "check/ordered_lines.h"

namespace check {

namespace {

std::string HexOf4(const CellParameters& b) {
  char text[160];
  std::snprintf(text, sizeof(text), "%a %a %a %a", b.damping_lo, b.damping_hi, b.forcing_lo, b.forcing_hi);
  return text;
}

// One certificate or refutation to verify: the journal line's index, the
// statement's index in the header (-1: the cell's refutation), the file's size.
struct CheckUnit {
  std::size_t cell;
  int name;
  std::uintmax_t bytes;
};

std::uintmax_t FileSize(const std::string& path) {
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(path, error);
  return error ? 0 : bytes;
}

// Reads the gzip file to its end without keeping it: false when it is not
// complete gzip data. `parameters` receives the parameters line (the third
// line in version 2, the fourth in version 3), or "".
bool IntactGzip(const std::string& path, std::string* parameters) {
  const std::unique_ptr<LineSource> lines = GzipFileOpener(path)();
  if (!lines) return false;
  parameters->clear();
  std::string line;
  for (int number = 1;; ++number) {
    const LineSource::Status status = lines->Next(&line);
    if (status == LineSource::Status::Failed) return false;
    if (status == LineSource::Status::End) return true;
    if (number <= 4 && parameters->empty() && line.rfind("parameters ", 0) == 0) *parameters = line;
  }
}

// Why the certificate of statement `name` of the cell does not count; empty
// when it is verified for the cell's box.
std::string CheckCellCertificate(const std::string& dir, const ScanCellLine& cell, const std::string& name,
                                 const CellCertificateCheck& verify) {
  const std::string path = dir + "/cells/" + cell.id + "/" + name + ".cert.gz";
  std::string parameters;
  if (!IntactGzip(path, &parameters)) return path + " is missing or not complete gzip data";
  if (parameters != "parameters " + HexOf4(cell.box)) {
    return name + ": the certificate's parameters line is not the cell's box";
  }
  const CertificateOutcome outcome = verify(path, cell.box);
  if (outcome.outcome != Outcome::Verified) {
    const char* what = outcome.outcome == Outcome::Rejected   ? "rejected"
                       : outcome.outcome == Outcome::Mismatch ? "for another box"
                                                              : "unreadable";
    return name + ": " + what + " at line " + std::to_string(outcome.line) + ": " + outcome.why;
  }
  if (!outcome.statement || NameOf(*outcome.statement) != name) return name + ": the certificate proves another statement";
  return "";
}

const char* OutcomeWord(Outcome o) {
  return o == Outcome::Rejected ? "rejected" : o == Outcome::Mismatch ? "for another box" : "unreadable";
}

// Why the refuted cell does not count as refuted; empty when it does.
std::string CheckRefutedCell(const std::string& dir, const ScanHeader& h, const ScanCellLine& cell,
                             const CellRefutationCheck& refute) {
  const CellParameters box = CellBox(h, cell.level, cell.i, cell.j);
  if (!(cell.box == box)) return "its bounds are not the cell's box";
  const std::string path = dir + "/cells/" + cell.id + "/" + cell.refuted_name + ".refutation.gz";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream data;
  data << in.rdbuf();
  std::string text;
  if (!in || !Gunzip(data.str(), &text)) return path + " is missing or not complete gzip data";
  if (!refute) return "this check verifies no refutations";
  const RefutationOutcome o = refute(text, box);
  if (o.outcome != Outcome::Verified) {
    return "refutation of " + cell.refuted_name + " " + OutcomeWord(o.outcome) +
           (o.outcome == Outcome::Unreadable ? " at line " + std::to_string(o.line) : "") + ": " + o.why;
  }
  if (NameOf(o.certificate.statement) != cell.refuted_name) {
    return cell.refuted_name + ".refutation refutes " + NameOf(o.certificate.statement);
  }
  const double witness[4] = {o.certificate.angle.lo, o.certificate.angle.hi, o.certificate.velocity.lo,
                             o.certificate.velocity.hi};
  if (!std::equal(witness, witness + 4, cell.witness)) return "the refutation's witness is not the journal line's";
  return "";
}

// Marks the fine cells of the deepest level that the cell covers.
void Cover(const ScanHeader& h, const ScanCellLine& cell, std::vector<bool>* covered) {
  const long rows = h.m << h.deepest, shift = h.deepest - cell.level;
  for (long c = cell.i << shift; c < (cell.i + 1) << shift; ++c) {
    for (long a = cell.j << shift; a < (cell.j + 1) << shift; ++a) {
      (*covered)[static_cast<std::size_t>(c * rows + a)] = true;
    }
  }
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

// The failed cells whose parts the journal holds: split, not a verdict of their own.
std::set<std::string> SplitCells(const ScanJournal& journal) {
  std::set<std::string> parents;
  for (const ScanCellLine& cell : journal.cells) {
    if (!cell.damaged && cell.level > 0) {
      parents.insert("L" + std::to_string(cell.level - 1) + "-" + std::to_string(cell.i / 2) + "-" +
                     std::to_string(cell.j / 2));
    }
  }
  std::set<std::string> split;
  for (const ScanCellLine& cell : journal.cells) {
    if (!cell.damaged && !cell.proved && parents.count(cell.id)) split.insert(cell.id);
  }
  return split;
}

std::string Decimals(const CellParameters& b) {
  return "c in " + InwardDecimals(Bounds{b.damping_lo, b.damping_hi}) + ", A in " +
         InwardDecimals(Bounds{b.forcing_lo, b.forcing_hi});
}

// Checks that the rectangle of scan.json is covered by verified cells; prints
// what it found and returns the number of rejections (0 or 1).
int CheckRectangle(const ScanHeader& h, const CellParameters& box, const std::string& what,
                   const std::string& cells, const std::vector<bool>& covered, std::ostream& out) {
  const long rows = h.m << h.deepest;
  long c0, c1, a0, a1;
  bool holds = FineRange(h, box, &c0, &c1, &a0, &a1);
  for (long c = c0; holds && c < c1; ++c) {
    for (long a = a0; holds && a < a1; ++a) holds = covered[static_cast<std::size_t>(c * rows + a)];
  }
  out << what << ", " << Decimals(box) << " ((c lo, c hi, A lo, A hi) = " << HexOf4(box)
      << "): " << (holds ? "covered by verified " + cells : "REJECTED, not covered by verified " + cells) << "\n";
  return holds ? 0 : 1;
}

// The statements refuted by the verified refuted cells that meet the box
// (a grid rectangle), in the scan's order.
std::string RefutedNames(const ScanHeader& h, const ScanJournal& journal, const std::vector<char>& verified,
                         const CellParameters& box) {
  long c0, c1, a0, a1;
  FineRange(h, box, &c0, &c1, &a0, &a1);
  std::string names;
  for (const std::string& name : h.names) {
    bool meets = false;
    for (std::size_t k = 0; k < journal.cells.size() && !meets; ++k) {
      const ScanCellLine& cell = journal.cells[k];
      const long shift = h.deepest - cell.level;
      meets = verified[k] && cell.refuted && cell.refuted_name == name && cell.i << shift < c1 &&
              c0 < (cell.i + 1) << shift && cell.j << shift < a1 && a0 < (cell.j + 1) << shift;
    }
    if (meets) names += (names.empty() ? "" : ", ") + name;
  }
  return names;
}

}  // namespace

int CheckScanFolder(const std::string& dir, const CellCertificateCheck& verify, const CellRefutationCheck& refute,
                    std::ostream& out, std::ostream& err) {
  const ScanJournal journal = ReadScanJournal(dir);
  if (!journal.ok) {
    err << "pendulum_check: " << dir << ": " << journal.why << "\n";
    return 2;
  }
  const ScanHeader& h = journal.header;
  const long rows = h.m << h.deepest;
  const std::set<std::string> split = SplitCells(journal);
  // What each journal line is: a cell to verify, or why it is not (empty: a cell not proved).
  const std::size_t n = journal.cells.size();
  std::vector<std::string> why(n);
  std::vector<bool> to_verify(n, false);
  std::set<std::string> seen;
  long not_proved = 0, split_count = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const ScanCellLine& cell = journal.cells[k];
    if (cell.damaged) {
      why[k] = "damaged journal line: " + cell.why;
    } else if (!seen.insert(cell.id).second) {
      why[k] = "the cell is in the journal twice";
    } else if (!cell.proved && !cell.refuted) {
      ++(split.count(cell.id) ? split_count : not_proved);
    } else {
      to_verify[k] = true;
    }
  }
  // A proved cell's certificates and a refuted cell's refutation are units of
  // work, taken largest file first so that the longest checks do not start
  // last; the units share the threads with the certificates' own batches.
  // A cell's line is printed (in journal order) when its last unit ends.
  std::vector<CheckUnit> units;
  std::vector<std::atomic<int>> remaining(n);
  for (std::size_t k = 0; k < n; ++k) {
    const ScanCellLine& cell = journal.cells[k];
    if (to_verify[k] && !cell.refuted && !(cell.box == CellBox(h, cell.level, cell.i, cell.j))) {
      why[k] = "its bounds are not the cell's box";
      to_verify[k] = false;
    }
    if (!to_verify[k]) continue;
    const int count = cell.refuted ? 1 : static_cast<int>(h.names.size());
    for (int u = 0; u < count; ++u) {
      const std::string file = cell.refuted ? cell.refuted_name + ".refutation.gz" : h.names[static_cast<std::size_t>(u)] + ".cert.gz";
      units.push_back(CheckUnit{k, cell.refuted ? -1 : u, FileSize(dir + "/cells/" + cell.id + "/" + file)});
    }
    remaining[k] = count;
  }
  std::stable_sort(units.begin(), units.end(), [](const CheckUnit& x, const CheckUnit& y) { return x.bytes > y.bytes; });
  std::vector<std::vector<std::string>> unit_why(n);
  for (std::size_t k = 0; k < n; ++k) unit_why[k].resize(journal.cells[k].refuted ? 1 : h.names.size());
  OrderedLines lines(n, out);
  std::vector<char> verified(n, 0);  // written by several threads: not a packed vector<bool>
  const auto put_line = [&](std::size_t k) {
    const ScanCellLine& cell = journal.cells[k];
    if (to_verify[k]) {
      for (const std::string& w : unit_why[k]) {
        if (!w.empty()) {
          why[k] = w;
          break;
        }
      }
    }
    if (!to_verify[k] && why[k].empty()) {
      lines.Put(k, "");
    } else if (!why[k].empty()) {
      lines.Put(k, "journal line " + std::to_string(cell.line) + (cell.id.empty() ? "" : " (cell " + cell.id + ")") +
                       ": REJECTED, " + (cell.refuted ? "not refuted: " : "") + why[k] + "\n");
    } else if (cell.refuted) {
      verified[k] = 1;
      lines.Put(k, "cell " + cell.id + ": refutation of " + cell.refuted_name + " verified for " + Decimals(cell.box) +
                       " ((c lo, c hi, A lo, A hi) = " + HexOf4(cell.box) + ")\n");
    } else {
      verified[k] = 1;
      lines.Put(k, "cell " + cell.id + ": " + std::to_string(h.names.size()) + " certificate" +
                       (h.names.size() == 1 ? "" : "s") + " verified for " + Decimals(cell.box) +
                       " ((c lo, c hi, A lo, A hi) = " + HexOf4(cell.box) + ")\n");
    }
  };
  for (std::size_t k = 0; k < n; ++k) {
    if (!to_verify[k]) put_line(k);
  }
  // Each iteration takes the next unit in that order, whichever index TBB
  // gives it, since TBB does not run a range's indices in order.
  std::atomic<std::size_t> next{0};
  tbb::parallel_for(std::size_t{0}, units.size(), [&](std::size_t) {
    const CheckUnit& unit = units[next.fetch_add(1)];
    const ScanCellLine& cell = journal.cells[unit.cell];
    std::string& w = unit_why[unit.cell][unit.name < 0 ? 0 : static_cast<std::size_t>(unit.name)];
    w = unit.name < 0 ? CheckRefutedCell(dir, h, cell, refute)
                      : CheckCellCertificate(dir, cell, h.names[static_cast<std::size_t>(unit.name)], verify);
    if (remaining[unit.cell].fetch_sub(1) == 1) put_line(unit.cell);
  }, tbb::simple_partitioner());
  long proved_count = 0, refuted_count = 0, rejected = 0;
  mpq_class refuted_share = 0;  // of the window's area
  std::vector<bool> covered(static_cast<std::size_t>((h.n << h.deepest) * rows), false), refuted_covered = covered;
  for (std::size_t k = 0; k < n; ++k) {
    const ScanCellLine& cell = journal.cells[k];
    if (!verified[k]) {
      rejected += !why[k].empty();
    } else if (cell.refuted) {
      ++refuted_count;
      mpz_class parts = h.n * h.m;
      parts <<= 2 * cell.level;
      refuted_share += mpq_class(1, parts);
      Cover(h, cell, &refuted_covered);
    } else {
      ++proved_count;
      Cover(h, cell, &covered);
    }
  }
  out << proved_count << " proved cells verified, " << rejected << " rejected, " << not_proved << " not proved"
      << (split_count > 0 ? ", " + std::to_string(split_count) + " split (their parts were tried)" : "") << ", "
      << refuted_count << " refuted cells verified";
  if (refuted_count > 0) out << " (" << refuted_share.get_d() << " of the window's area)";
  out << "\n";
  CellParameters theorem;
  std::string theorem_why;
  const bool has_theorem = ReadScanTheorem(dir, &theorem, &theorem_why);
  if (!has_theorem) {
    out << "No theorem checked: " << theorem_why << "\n";
  } else if (CheckRectangle(h, theorem, "Theorem of scan.json", "cells", covered, out) > 0) {
    ++rejected;
  } else {
    std::string names;
    for (const std::string& name : h.names) names += (names.empty() ? "" : ", ") + name;
    out << "Verified: " << names << " for every c in " << InwardDecimals(Bounds{theorem.damping_lo, theorem.damping_hi})
        << " and A in " << InwardDecimals(Bounds{theorem.forcing_lo, theorem.forcing_hi}) << ".\n";
  }
  CellParameters refuted;
  std::string refuted_why;
  if (!ReadScanRefutedRectangle(dir, &refuted, &refuted_why)) {
    out << "No refuted rectangle checked: " << refuted_why << "\n";
  } else {
    if (CheckRectangle(h, refuted, "Refuted rectangle of scan.json", "refuted cells", refuted_covered, out) > 0) {
      ++rejected;
    } else {
      const std::string names = RefutedNames(h, journal, verified, refuted);
      const std::string where = "for every c in " + InwardDecimals(Bounds{refuted.damping_lo, refuted.damping_hi}) +
                                " and A in " + InwardDecimals(Bounds{refuted.forcing_lo, refuted.forcing_hi});
      out << "Verified: "
          << (names.find(',') == std::string::npos ? names + " is false " + where
                                                   : where + " one of " + names + " is false")
          << ".\n";
    }
  }
  if (rejected > 0) return 1;
  return has_theorem ? 0 : 2;
}

int CheckScanFolder(const std::string& dir, const CellCertificateCheck& verify, std::ostream& out, std::ostream& err) {
  return CheckScanFolder(dir, verify, nullptr, out, err);
}

}  // namespace check
