// The checker's own reader of a scan folder (pendulum_scan --out DIR): the
// journal's header and cell lines, each cell's box recomputed from the
// window's decimals, the gzip certificates, and the theorem of scan.json.
// Written apart from the prover's scan code; only the file formats
// (docs/scan.md) are shared.
#pragma once

#include <gmpxx.h>

#include <string>
#include <vector>

namespace check {

struct CellParameters {
  double damping_lo = 0, damping_hi = 0, forcing_lo = 0, forcing_hi = 0;
  bool operator==(const CellParameters& o) const {
    return damping_lo == o.damping_lo && damping_hi == o.damping_hi && forcing_lo == o.forcing_lo &&
           forcing_hi == o.forcing_hi;
  }
};

struct ScanHeader {
  mpq_class damping_lo, damping_hi, forcing_lo, forcing_hi, min_cell;
  long n = 0, m = 0;
  int deepest = 0;                  // deepest level of splitting
  std::vector<std::string> names;   // the statements of every cell
};

struct ScanCellLine {
  int line = 0;
  std::string id;
  int level = 0;
  long i = 0, j = 0;
  bool proved = false;
  bool refuted = false;
  CellParameters box;  // as the line states it
  // A refuted cell's statement and witness (angle lo, hi, velocity lo, hi), as the line states them.
  std::string refuted_name;
  double witness[4] = {0, 0, 0, 0};
  bool damaged = false;
  std::string why;   // when damaged
};

struct ScanJournal {
  bool ok = false;  // the header was read
  std::string why;
  ScanHeader header;
  std::vector<ScanCellLine> cells;
  bool unfinished_tail = false;
};

// Reads DIR/journal. A damaged cell line is kept with damaged = true.
ScanJournal ReadScanJournal(const std::string& dir);

// The box of cell (level, i, j): the exact grid points lo + (hi - lo) k /
// (n 2^level) rounded outward to doubles (MPFR).
CellParameters CellBox(const ScanHeader& header, int level, long i, long j);

// The theorem's box from DIR/scan.json ("theorem": {... "damping": {"hex":
// [..]}, "forcing": {"hex": [..]}}). False when there is none or it cannot
// be read.
bool ReadScanTheorem(const std::string& dir, CellParameters* box, std::string* why);

// The refuted region's rectangle of DIR/scan.json ("refuted_rectangle":
// {"found": true, "damping": {"hex": [..]}, ...}). False when there is none
// or it cannot be read.
bool ReadScanRefutedRectangle(const std::string& dir, CellParameters* box, std::string* why);

// Decompresses gzip data; false when it is not complete gzip data.
bool Gunzip(const std::string& data, std::string* text);

}  // namespace check
