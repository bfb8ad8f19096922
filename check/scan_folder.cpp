/*
 * Reads what a scan leaves in its folder: the journal, the rectangles stated in scan.json and gzip
 * data. ReadScanJournal needs the header first, because each cell line is checked against its
 * grid, deepest level and statement names. The header's window is kept in exact rationals, from
 * which CellBox computes a cell's bounds independently of those written in the journal. A bad
 * header ends the reading, while a bad cell line is kept and marked damaged.
 */
#include "check/scan_folder.h"

#include <mpfr.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace check {

namespace {

// An empty file that opens gives true and "": inserting nothing sets the fail bit of `text`, not
// of `in`.
std::string Slurp(const std::string& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  *ok = static_cast<bool>(in);
  return text.str();
}

// Empty fields are kept, so "a::b" gives three fields and an empty text gives one. The field
// counts tested by the callers therefore also catch doubled separators.
std::vector<std::string> Fields(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
    fields.push_back(text.substr(start, end - start));
  }
  fields.push_back(text.substr(start));
  return fields;
}

bool Digits(const std::string& s) { return !s.empty() && s.size() < 300 && s.find_first_not_of("0123456789") == std::string::npos; }

// A decimal [+-]D[.D][e[+-]D] or a fraction D/D, exactly.
bool Exact(const std::string& text, mpq_class* q) {
  std::string s = text;
  const bool negative = !s.empty() && s[0] == '-';
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.erase(0, 1);
  const std::size_t slash = s.find('/');
  if (slash != std::string::npos) {
    const std::string p = s.substr(0, slash), d = s.substr(slash + 1);
    // A zero denominator must be refused before the fraction is built, since canonicalize would
    // divide by zero.
    if (!Digits(p) || !Digits(d) || mpz_class(d, 10) == 0) return false;
    *q = mpq_class(mpz_class(p, 10), mpz_class(d, 10));
  } else {
    long exponent = 0;
    const std::size_t e = s.find_first_of("eE");
    if (e != std::string::npos) {
      std::string x = s.substr(e + 1);
      const bool minus = !x.empty() && x[0] == '-';
      if (!x.empty() && (x[0] == '-' || x[0] == '+')) x.erase(0, 1);
      // At most four digits, so atol cannot overflow and the power of ten below stays of bounded
      // size.
      if (!Digits(x) || x.size() > 4) return false;
      exponent = (minus ? -1 : 1) * std::atol(x.c_str());
      s.erase(e);
    }
    const std::size_t point = s.find('.');
    // Without a point, substr(0, npos) takes the whole text. ".5" and "5." both pass, "." alone
    // does not.
    std::string whole = s.substr(0, point), fraction = point == std::string::npos ? "" : s.substr(point + 1);
    if (whole.empty() && fraction.empty()) return false;
    if ((!whole.empty() && !Digits(whole)) || (!fraction.empty() && !Digits(fraction))) return false;
    // The fraction's digits are joined to the whole ones and the exponent pays for them: "-1.25e1"
    // has exponent 1 - 2 = -1 and digits 125, giving 125/10, reduced to 25/2 and then negated.
    exponent -= static_cast<long>(fraction.size());
    mpz_class ten_power;
    mpz_ui_pow_ui(ten_power.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(exponent)));
    const mpz_class digits(whole + fraction, 10);
    *q = exponent < 0 ? mpq_class(digits, ten_power) : mpq_class(digits * ten_power);
  }
  // GMP's rational arithmetic and comparisons expect lowest terms, which the two-argument
  // constructor does not ensure.
  q->canonicalize();
  if (negative) *q = -*q;
  return true;
}

bool ExactRange(const std::string& text, mpq_class* lo, mpq_class* hi) {
  const std::vector<std::string> parts = Fields(text, ':');
  // The strict < rules out a window of zero width; HexPair, in contrast, lets equal bounds
  // through.
  return parts.size() == 2 && Exact(parts[0], lo) && Exact(parts[1], hi) && *lo < *hi;
}

double Rounded(const mpq_class& q, mpfr_rnd_t direction) {
  mpfr_t x;
  // 53 bits is a double's precision, so the rounding happens once, in mpfr_set_q, and mpfr_get_d
  // changes nothing for values in the normal range. 1/10 becomes 0x1.9999999999999p-4 downwards
  // and 0x1.999999999999ap-4 upwards.
  mpfr_init2(x, 53);
  mpfr_set_q(x, q.get_mpq_t(), direction);
  const double d = mpfr_get_d(x, direction);
  mpfr_clear(x);
  return d;
}

bool Hex(const std::string& token, double* value) {
  char* end = nullptr;
  const double x = std::strtod(token.c_str(), &end);
  char back[40];
  std::snprintf(back, sizeof(back), "%a", x);
  // Printing the value back accepts just the spelling %a itself produces: "0.5" parses but is
  // refused, as are infinities, NaN and trailing characters.
  if (token.empty() || end != token.c_str() + token.size() || !std::isfinite(x) || token != back) return false;
  *value = x;
  return true;
}

bool HexPair(const std::string& token, double* lo, double* hi) {
  const std::vector<std::string> parts = Fields(token, ':');
  return parts.size() == 2 && Hex(parts[0], lo) && Hex(parts[1], hi) && *lo <= *hi;
}

// Splits off " crc HHHHHHHH" and compares it with the CRC-32 of the rest.
bool CrcHolds(const std::string& line, std::string* body) {
  const std::size_t at = line.rfind(" crc ");
  // The marker takes 5 characters and the digits 8, hence 13. Since rfind finds the last marker,
  // an earlier " crc " would belong to the body.
  if (at == std::string::npos || line.size() != at + 13) return false;
  *body = line.substr(0, at);
  char crc[16];
  std::snprintf(crc, sizeof(crc), "%08lx",
                static_cast<unsigned long>(crc32(0L, reinterpret_cast<const Bytef*>(body->data()),
                                                 static_cast<uInt>(body->size()))));
  return line.substr(at + 5) == crc;
}

const char* kAllNames[] = {"Cond11", "Cond12", "Cond13", "Cond21", "Cond22",
                           "Cond23", "Cond31", "Cond32", "Cond33", "Cond4"};

bool ReadHeader(const std::string& line, ScanHeader* h, std::string* why) {
  std::string body;
  if (!CrcHolds(line, &body)) {
    *why = "the header's CRC does not match";
    return false;
  }
  const std::vector<std::string> t = Fields(body, ' ');
  // Version 2 adds "every-statement yes|no" after the statements (and refuted cells).
  const bool version_1 = t.size() == 12 && t[1] == "1";
  const bool version_2 = t.size() == 14 && t[1] == "2" && t[12] == "every-statement" && (t[13] == "yes" || t[13] == "no");
  // The version test stands first because it also guarantees the 12 fields indexed after it.
  // Keywords sit at even positions, each followed by its value.
  if ((!version_1 && !version_2) || t[0] != "pendulum-scan-journal" || t[2] != "damping" || t[4] != "forcing" ||
      t[6] != "grid" || t[8] != "min-cell" || t[10] != "only") {
    *why = "not the header of a scan journal of version 1 or 2";
    return false;
  }
  const std::vector<std::string> grid = Fields(t[7], 'x');
  if (!ExactRange(t[3], &h->damping_lo, &h->damping_hi) || !ExactRange(t[5], &h->forcing_lo, &h->forcing_hi) ||
      grid.size() != 2 || !Digits(grid[0]) || !Digits(grid[1]) || grid[0].size() > 5 || grid[1].size() > 5 ||
      !Exact(t[9], &h->min_cell) || h->min_cell <= 0) {
    *why = "bad window, grid or smallest cell in the header";
    return false;
  }
  h->n = std::atol(grid[0].c_str());
  h->m = std::atol(grid[1].c_str());
  if (h->n < 1 || h->m < 1) {
    *why = "a grid of 0 cells";
    return false;
  }
  // The deepest level: cells at least min_cell of the window in both sides.
  h->deepest = -1;
  // `side` is the smallest cell measured in cells of the finer grid direction, and doubles with
  // each level. For min_cell 1/64 and a 4 x 8 grid it runs 1/8, 1/4, 1/2, 1, so deepest is 3,
  // where 8 << 3 = 64 cells span the window. The 40 ends the loop however small min_cell is.
  for (mpq_class side = h->min_cell * std::max(h->n, h->m); side <= 1 && h->deepest < 40; side *= 2) ++h->deepest;
  if (h->deepest < 0) {
    *why = "the smallest cell is larger than the grid's cells";
    return false;
  }
  h->names.clear();
  if (t[11] == "all") {
    h->names.assign(std::begin(kAllNames), std::end(kAllNames));
  } else {
    h->names = Fields(t[11], ',');
  }
  return true;
}

bool ReadCellLine(const std::string& line, const ScanHeader& h, ScanCellLine* c, std::string* why) {
  std::string body;
  if (!CrcHolds(line, &body)) {
    *why = "the CRC does not match the line";
    return false;
  }
  const std::vector<std::string> t = Fields(body, ' ');
  if (t.size() < 15 || t[0] != "cell" || (t[2] != "proved" && t[2] != "failed" && t[2] != "refuted") || t[3] != "damping" ||
      t[5] != "forcing" || t[13] != "statements") {
    *why = "not a cell line";
    return false;
  }
  // Set before the remaining checks, so that a line refused further down can still be reported
  // with its cell.
  c->id = t[1];
  int used = 0;
  // %n stores how many characters were read and does not count towards the 3, so "L1-2-3x" is
  // refused by the length test. The level is tested before it is used as a shift; with n = 4,
  // level 1 allows i from 0 to 7.
  if (std::sscanf(c->id.c_str(), "L%d-%ld-%ld%n", &c->level, &c->i, &c->j, &used) != 3 ||
      used != static_cast<int>(c->id.size()) || c->level < 0 || c->level > h.deepest || c->i < 0 || c->j < 0 ||
      c->i >= (h.n << c->level) || c->j >= (h.m << c->level)) {
    *why = "no cell " + c->id + " in this scan";
    return false;
  }
  c->proved = t[2] == "proved";
  // The bounds are only parsed here; whether they equal CellBox for this level, i and j is left to
  // the caller.
  if (!HexPair(t[4], &c->box.damping_lo, &c->box.damping_hi) ||
      !HexPair(t[6], &c->box.forcing_lo, &c->box.forcing_hi)) {
    *why = "bad bounds";
    return false;
  }
  c->refuted = t[2] == "refuted";
  if (c->refuted) {
    // ... " refuted " NAME " witness " HEX:HEX " " HEX:HEX at the end.
    const std::size_t r = t.size() - 5;
    // The refutation's five fields are counted from the end, after the 15 or more of a cell line.
    // The size test above keeps the subtraction from wrapping.
    if (t.size() < 20 || t[r] != "refuted" || t[r + 2] != "witness" ||
        !HexPair(t[r + 3], &c->witness[0], &c->witness[1]) || !HexPair(t[r + 4], &c->witness[2], &c->witness[3])) {
      *why = "a refuted cell without its refuted statement and witness";
      return false;
    }
    c->refuted_name = t[r + 1];
    if (std::find(h.names.begin(), h.names.end(), c->refuted_name) == h.names.end()) {
      *why = "a refuted statement that is not one of the scan's";
      return false;
    }
  }
  if (c->proved) {
    std::string expected;
    // The order matters too: for the names Cond11 and Cond12 the field must read
    // "Cond11:proved,Cond12:proved".
    for (const std::string& name : h.names) expected += (expected.empty() ? "" : ",") + name + ":proved";
    if (t.size() != 15 || t[14] != expected) {
      *why = "a proved cell whose statements are not all the scan's, proved";
      return false;
    }
  }
  return true;
}

}  // namespace

// Lower bounds round down and upper bounds up, so the box contains the exact cell and neighbours
// leave no gap. For a window [0, 1] with n = 3, level 0 and i = 1, damping runs from 1/3 rounded
// down to 2/3 rounded up. An edge shared by two levels is the same rational, hence the same
// doubles when rounded the same way, so boxes of different levels can be compared with ==.
CellParameters CellBox(const ScanHeader& h, int level, long i, long j) {
  const mpq_class parts_c(h.n << level), parts_a(h.m << level);
  const mpq_class width_c = h.damping_hi - h.damping_lo, width_a = h.forcing_hi - h.forcing_lo;
  CellParameters box;
  box.damping_lo = Rounded(h.damping_lo + width_c * mpq_class(i) / parts_c, MPFR_RNDD);
  box.damping_hi = Rounded(h.damping_lo + width_c * mpq_class(i + 1) / parts_c, MPFR_RNDU);
  box.forcing_lo = Rounded(h.forcing_lo + width_a * mpq_class(j) / parts_a, MPFR_RNDD);
  box.forcing_hi = Rounded(h.forcing_lo + width_a * mpq_class(j + 1) / parts_a, MPFR_RNDU);
  return box;
}

ScanJournal ReadScanJournal(const std::string& dir) {
  ScanJournal journal;
  bool ok = false;
  const std::string text = Slurp(dir + "/journal", &ok);
  if (!ok) {
    journal.why = "cannot read " + dir + "/journal";
    return journal;
  }
  // Text after the last line end is an incomplete line: it is not parsed, and unfinished_tail
  // records it.
  const std::size_t complete = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
  journal.unfinished_tail = text.size() > complete;
  std::size_t start = 0;
  for (int number = 1; start < complete; ++number) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (number == 1) {
      if (!ReadHeader(line, &journal.header, &journal.why)) {
        journal.why = "journal line 1: " + journal.why;
        return journal;
      }
      journal.ok = true;
      continue;
    }
    // The scan's record of its own checks (pendulum_scan --check) says
    // nothing this checker relies on.
    if (line.rfind("check ", 0) == 0) continue;
    ScanCellLine cell;
    // `number` advances for skipped "check" lines too, so this is the line's true position in the
    // journal.
    cell.line = number;
    // The cell is stored even when damaged, so the caller can report it; its fields may then be
    // filled only in part.
    cell.damaged = !ReadCellLine(line, journal.header, &cell, &cell.why);
    journal.cells.push_back(cell);
  }
  if (!journal.ok) journal.why = "the journal has no header line";
  return journal;
}

namespace {

// The rectangle of scan.json that follows `opening` (the key and "found": true).
bool ReadScanRectangle(const std::string& dir, const std::string& opening, const std::string& what,
                       CellParameters* box, std::string* why) {
  bool ok = false;
  const std::string text = Slurp(dir + "/scan.json", &ok);
  if (!ok) {
    *why = "cannot read " + dir + "/scan.json (the scan is not finished)";
    return false;
  }
  // This is a plain text search, not a JSON parser, so key order and spacing must match exactly.
  // An entry with "found": false counts as not stated.
  const std::size_t start = text.find(opening);
  if (start == std::string::npos) {
    *why = "scan.json states no " + what;
    return false;
  }
  auto pair = [&](const char* key, double* lo, double* hi) {
    const std::string marker = std::string("\"") + key + "\": {\"hex\": [\"";
    // Starting from the opening skips any bounds with the same keys earlier in the text.
    const std::size_t at = text.find(marker, start);
    if (at == std::string::npos) return false;
    const std::size_t first = at + marker.size(), first_end = text.find('"', first);
    // If a quote is missing, npos + 1 wraps to 0 and the search restarts at the beginning;
    // first_end is tested below before any substring is taken.
    const std::size_t second = text.find('"', first_end + 1) + 1, second_end = text.find('"', second);
    return first_end != std::string::npos && second_end != std::string::npos &&
           Hex(text.substr(first, first_end - first), lo) && Hex(text.substr(second, second_end - second), hi);
  };
  if (!pair("damping", &box->damping_lo, &box->damping_hi) || !pair("forcing", &box->forcing_lo, &box->forcing_hi)) {
    *why = "scan.json: the " + what + "'s hex bounds cannot be read";
    return false;
  }
  return true;
}

}  // namespace

bool ReadScanTheorem(const std::string& dir, CellParameters* box, std::string* why) {
  return ReadScanRectangle(dir, "\"theorem\": {\"found\": true", "theorem", box, why);
}

bool ReadScanRefutedRectangle(const std::string& dir, CellParameters* box, std::string* why) {
  return ReadScanRectangle(dir, "\"refuted_rectangle\": {\"found\": true", "refuted rectangle", box, why);
}

bool Gunzip(const std::string& data, std::string* text) {
  z_stream stream{};
  // 15 is the largest window, and adding 16 makes zlib accept only the gzip format, with its
  // header and checksum.
  if (inflateInit2(&stream, 15 + 16) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  text->clear();
  char buffer[1 << 15];
  int status = Z_OK;
  // Truncated input ends the loop too: once inflate can make no progress it returns Z_BUF_ERROR
  // rather than Z_OK.
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof(buffer);
    status = inflate(&stream, Z_NO_FLUSH);
    text->append(buffer, sizeof(buffer) - stream.avail_out);
  }
  // Requires the end of the gzip stream with no input left, so trailing bytes or a second member
  // make the result false. `text` then still holds whatever was unpacked.
  const bool complete = status == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  return complete;
}

}  // namespace check
