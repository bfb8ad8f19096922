/*
 * Turns scan settings, cell results and check results into single text lines and reads them back
 * strictly. Each line is a list of fields separated by single spaces and closed by a CRC that
 * WithJournalCrc adds and CheckCrc tests before any field is looked at. The readers address fields
 * by position, so a writer and its reader must change together. ReadJournal applies them to a
 * whole file and notes where its complete lines end; UpgradeJournal relies on that position to
 * rewrite the header.
 */
#include "scan/journal.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "proof/certificate_writer.h"
#include "scan/atomic_file.h"
#include "scan/exact_number.h"

namespace {

constexpr char kMagic[] = "pendulum-scan-journal";

// Always eight digits, padded with zeros, because CheckCrc finds the CRC by its fixed length.
std::string Crc(const std::string& text) {
  const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
  char hex[16];
  std::snprintf(hex, sizeof(hex), "%08lx", static_cast<unsigned long>(crc));
  return hex;
}

// The one format for times, three decimals; ReadSeconds accepts a token only if this function
// gives it back.
std::string Seconds(double x) {
  char text[40];
  std::snprintf(text, sizeof(text), "%.3f", x);
  return text;
}

// Hexadecimal text keeps the bounds free of decimal rounding; ReadPair is the inverse.
std::string Pair(const DoubleBounds& b) { return HexDouble(b.lo) + ":" + HexDouble(b.hi); }

std::string Join(const std::vector<std::string>& items, char separator) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : std::string(1, separator)) + item;
  return text;
}

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one. A doubled space in a
// line therefore shifts the field count and gets the line refused.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    // At the last part end is npos; the length is then huge and substr cuts it at the end of the
    // text.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// Splits off and checks the " crc HEX" at the end; body is the text before.
bool CheckCrc(const std::string& line, std::string* body, std::string* why) {
  // The last occurrence counts, and exactly eight characters must follow the five of " crc ", so
  // nothing can stand behind the CRC.
  const std::size_t at = line.rfind(" crc ");
  if (at == std::string::npos || line.size() != at + 5 + 8) {
    *why = "no CRC at the end of the line";
    return false;
  }
  *body = line.substr(0, at);
  if (line.substr(at + 5) != Crc(*body)) {
    *why = "the CRC does not match the line (a damaged line)";
    return false;
  }
  return true;
}

// strtod alone would also take leading spaces, decimals or infinity. Formatting the value again
// and comparing leaves one accepted spelling for each number.
bool ReadHex(const std::string& token, double* value) {
  if (token.empty()) return false;
  char* end = nullptr;
  const double x = std::strtod(token.c_str(), &end);
  if (end != token.c_str() + token.size() || !std::isfinite(x) || HexDouble(x) != token) return false;
  *value = x;
  return true;
}

// The bounds may be equal but not reversed. They can already be overwritten when the result is
// false.
bool ReadPair(const std::string& token, DoubleBounds* bounds) {
  const std::vector<std::string> parts = Split(token, ':');
  return parts.size() == 2 && ReadHex(parts[0], &bounds->lo) && ReadHex(parts[1], &bounds->hi) &&
         bounds->lo <= bounds->hi;
}

// Digits only, no sign and no leading zero: 0 is accepted, 007 is not. With at most 18 digits the
// value stays below 10^18, so stol cannot overflow a 64-bit long.
bool ReadCount(const std::string& token, long* value) {
  if (token.empty() || token.size() > 18 || (token.size() > 1 && token[0] == '0')) return false;
  for (const char c : token) {
    if (c < '0' || c > '9') return false;
  }
  *value = std::stol(token);
  return true;
}

// Not negative, and in exactly the form Seconds writes: 1.500 is accepted, 1.5 is not.
bool ReadSeconds(const std::string& token, double* value) {
  if (token.empty()) return false;
  char* end = nullptr;
  const double x = std::strtod(token.c_str(), &end);
  if (end != token.c_str() + token.size() || !std::isfinite(x) || x < 0 || Seconds(x) != token) return false;
  *value = x;
  return true;
}

// 8x4 gives n = 8 and m = 4. The limit of a million on each side also makes the casts to int
// lossless.
bool ReadGrid(const std::string& token, int* n, int* m) {
  const std::vector<std::string> parts = Split(token, 'x');
  long a = 0, b = 0;
  if (parts.size() != 2 || !ReadCount(parts[0], &a) || !ReadCount(parts[1], &b)) return false;
  if (a < 1 || b < 1 || a > 1000000 || b > 1000000) return false;
  *n = static_cast<int>(a);
  *m = static_cast<int>(b);
  return true;
}

bool Fail(std::string* why, const std::string& text) {
  *why = text;
  return false;
}

}  // namespace

// The CRC covers the text before " crc " and not the newline; ReadJournal likewise cuts the
// newline off before a line is checked.
std::string WithJournalCrc(const std::string& text) { return text + " crc " + Crc(text) + "\n"; }

// Makes 14 fields: the magic word, the version and six pairs of name and value. The window and
// min-cell texts are written as given, so a space inside one would break the count
// ReadJournalHeader checks.
std::string JournalHeaderLine(const ScanSettingsText& s) {
  return WithJournalCrc(std::string(kMagic) + " " + std::to_string(kJournalVersion) + " damping " + s.damping + " forcing " + s.forcing +
                 " grid " + std::to_string(s.n) + "x" + std::to_string(s.m) + " min-cell " + s.min_cell +
                 " only " + (s.only.empty() ? "all" : Join(s.only, ',')) + " every-statement " +
                 (s.every_statement ? "yes" : "no"));
}

// The first 15 fields are the same for every verdict, and a proved cell ends there. Otherwise
// "failed NAME box" and the open box follow, and for a refuted cell also "refuted NAME witness"
// and the witness box.
std::string JournalCellLine(const CellRecord& r) {
  std::vector<std::string> verdicts;
  for (const StatementResult& s : r.statements) verdicts.push_back(s.name + ":" + s.verdict);
  const char* verdict = r.proved ? " proved" : r.refuted.empty() ? " failed" : " refuted";
  std::string text = "cell " + CellName(r.id) + verdict + " damping " +
                     Pair(r.damping) + " forcing " + Pair(r.forcing) + " examined " +
                     std::to_string(r.examined) + " cpu " + Seconds(r.cpu_seconds) + " wall " +
                     Seconds(r.wall_seconds) + " statements " + Join(verdicts, ',');
  if (!r.proved) {
    // A dash stands for an empty name, which would otherwise leave an empty field; ReadJournalCell
    // turns it back.
    text += " failed " + (r.first_failed.empty() ? std::string("-") : r.first_failed) + " box";
    for (const DoubleBounds& b : r.failed_box) text += " " + Pair(b);
  }
  if (!r.refuted.empty()) {
    text += " refuted " + r.refuted + " witness";
    for (const DoubleBounds& b : r.witness) text += " " + Pair(b);
  }
  return WithJournalCrc(text);
}

std::string JournalCheckLine(const CheckRecord& c) {
  return WithJournalCrc("check " + CellName(c.id) + (c.verified ? " verified" : " rejected") + " status " +
                        std::to_string(c.status) + " wall " + Seconds(c.wall_seconds));
}

bool ReadJournalCheck(const std::string& line, CheckRecord* c, std::string* why) {
  std::string body;
  if (!CheckCrc(line, &body, why)) return false;
  const std::vector<std::string> t = Split(body, ' ');
  long status = 0;
  // The size test comes first and guards the indexing after it. The limit of 255 covers exit codes
  // as well as 128 plus a signal number.
  if (t.size() != 7 || t[0] != "check" || !ReadCellName(t[1], &c->id) || (t[2] != "verified" && t[2] != "rejected") ||
      t[3] != "status" || !ReadCount(t[4], &status) || status > 255 || t[5] != "wall" ||
      !ReadSeconds(t[6], &c->wall_seconds)) {
    return Fail(why, "not a check line");
  }
  c->verified = t[2] == "verified";
  c->status = static_cast<int>(status);
  // The verdict is stored twice, as a word and as a status, and only 0 may go with verified.
  if (c->verified != (status == 0)) return Fail(why, "a check whose verdict is not its status");
  return true;
}

// version may be null when the caller does not need it. On failure s can be partly filled, since
// the grid is stored before min-cell is checked.
bool ReadJournalHeader(const std::string& line, ScanSettingsText* s, std::string* why, int* version) {
  std::string body;
  if (!CheckCrc(line, &body, why)) return false;
  const std::vector<std::string> t = Split(body, ' ');
  if (t.size() < 2 || t[0] != kMagic) return Fail(why, "not the header of a scan journal");
  if (t[1] != "1" && t[1] != std::to_string(kJournalVersion)) {
    return Fail(why, "journal version " + t[1] + " is not 1 or " + std::to_string(kJournalVersion));
  }
  const bool first_version = t[1] == "1";
  // Version 1 has no every-statement pair, hence 12 fields instead of 14; it is read as
  // every-statement no.
  if (t.size() != (first_version ? 12u : 14u)) return Fail(why, "not the header of a scan journal");
  if (!first_version && (t[12] != "every-statement" || (t[13] != "yes" && t[13] != "no"))) {
    return Fail(why, "the header's last field is not every-statement yes or no");
  }
  if (t[2] != "damping" || t[4] != "forcing" || t[6] != "grid" || t[8] != "min-cell" || t[10] != "only") {
    return Fail(why, "the header's fields are not damping, forcing, grid, min-cell, only");
  }
  mpq_class lo, hi, cell;
  // Only the form is tested and the numbers are dropped; s keeps the text, which SameScan later
  // compares by value.
  if (!ReadExactRange(t[3], &lo, &hi) || !ReadExactRange(t[5], &lo, &hi)) return Fail(why, "bad window");
  if (!ReadGrid(t[7], &s->n, &s->m)) return Fail(why, "bad grid " + t[7]);
  if (!ReadExactNumber(t[9], &cell)) return Fail(why, "bad min-cell " + t[9]);
  s->damping = t[3];
  s->forcing = t[5];
  s->min_cell = t[9];
  s->only.clear();
  // "all" becomes an empty list, the reverse of what JournalHeaderLine writes.
  if (t[11] != "all") s->only = Split(t[11], ',');
  s->every_statement = !first_version && t[13] == "yes";
  if (version != nullptr) *version = first_version ? 1 : kJournalVersion;
  return true;
}

bool ReadJournalCell(const std::string& line, CellRecord* r, std::string* why) {
  std::string body;
  if (!CheckCrc(line, &body, why)) return false;
  const std::vector<std::string> t = Split(body, ' ');
  // The 15 fields common to all verdicts are made sure of here, so t[1] to t[14] can be read
  // without further tests.
  if (t.size() < 15 || t[0] != "cell") return Fail(why, "not a cell line");
  if (!ReadCellName(t[1], &r->id)) return Fail(why, "bad cell name " + t[1]);
  if (t[2] != "proved" && t[2] != "failed" && t[2] != "refuted") return Fail(why, "bad verdict " + t[2]);
  r->proved = t[2] == "proved";
  const bool refuted = t[2] == "refuted";
  if (t[3] != "damping" || !ReadPair(t[4], &r->damping) || t[5] != "forcing" || !ReadPair(t[6], &r->forcing)) {
    return Fail(why, "bad cell bounds");
  }
  if (t[7] != "examined" || !ReadCount(t[8], &r->examined) || t[9] != "cpu" || !ReadSeconds(t[10], &r->cpu_seconds) ||
      t[11] != "wall" || !ReadSeconds(t[12], &r->wall_seconds) || t[13] != "statements") {
    return Fail(why, "bad counts or times");
  }
  // The lists are appended to below, so a record used before must be emptied first.
  r->statements.clear();
  for (const std::string& item : Split(t[14], ',')) {
    const std::vector<std::string> parts = Split(item, ':');
    if (parts.size() != 2 || parts[0].empty() ||
        (parts[1] != "proved" && parts[1] != "failed" && parts[1] != "skipped")) {
      return Fail(why, "bad statement verdict " + item);
    }
    r->statements.push_back({parts[0], parts[1]});
  }
  r->first_failed.clear();
  r->failed_box.clear();
  r->refuted.clear();
  r->witness.clear();
  if (r->proved) {
    if (t.size() != 15) return Fail(why, "a proved cell has nothing after its statements");
    // The verdict of the cell must agree with those of its statements: a single failed or skipped
    // one makes the line invalid.
    for (const StatementResult& s : r->statements) {
      if (s.verdict != "proved") return Fail(why, "a proved cell with a statement " + s.verdict);
    }
    return true;
  }
  if (t.size() < 18 || t[15] != "failed" || t[17] != "box") return Fail(why, "a failed cell without its failure");
  r->first_failed = t[16] == "-" ? "" : t[16];
  // The box starts at field 18 and runs to the word refuted or the end of the line; its length is
  // not fixed and may be zero.
  std::size_t k = 18;
  for (; k < t.size() && t[k] != "refuted"; ++k) {
    DoubleBounds b;
    if (!ReadPair(t[k], &b)) return Fail(why, "bad failing box " + t[k]);
    r->failed_box.push_back(b);
  }
  // For a failed cell the loop must have used up the line; stopping earlier means it met the word
  // refuted.
  if (!refuted) return k == t.size() || Fail(why, "a failed cell with a refutation");
  // From k on come refuted, the name, witness and two pairs, five fields in all. With a box of
  // four pairs k is 22 and the line must have 27 fields. The size test also covers a refuted cell
  // whose line ends after its box, where k is the size itself.
  if (t.size() != k + 5 || t[k + 2] != "witness") return Fail(why, "a refuted cell without its statement and witness");
  r->refuted = t[k + 1];
  bool named = false;
  // The first failure, or a statement after it that was not proved but
  // refuted by itself.
  for (const StatementResult& s : r->statements) {
    named = named || (s.name == r->refuted && (s.verdict == "failed" || s.verdict == "skipped"));
  }
  if (!named) {
    return Fail(why, "the refuted statement " + r->refuted + " is not a failed or skipped statement of the cell");
  }
  for (std::size_t w = k + 3; w < t.size(); ++w) {
    DoubleBounds b;
    if (!ReadPair(t[w], &b)) return Fail(why, "bad witness " + t[w]);
    r->witness.push_back(b);
  }
  return true;
}

// Compares numbers by exact value, so 0.5 and 1/2 are the same, while the statement lists must
// match in order too. A text that cannot be read makes the scans differ.
bool SameScan(const ScanSettingsText& a, const ScanSettingsText& b) {
  mpq_class a1, a2, b1, b2;
  auto same_range = [&](const std::string& x, const std::string& y) {
    return ReadExactRange(x, &a1, &a2) && ReadExactRange(y, &b1, &b2) && a1 == b1 && a2 == b2;
  };
  auto same_number = [&](const std::string& x, const std::string& y) {
    return ReadExactNumber(x, &a1) && ReadExactNumber(y, &b1) && a1 == b1;
  };
  return same_range(a.damping, b.damping) && same_range(a.forcing, b.forcing) && a.n == b.n && a.m == b.m &&
         same_number(a.min_cell, b.min_cell) && a.only == b.only && a.every_statement == b.every_statement;
}

// Anything after the last newline is taken for a line whose writing was cut short: it is reported
// in unfinished_tail and not parsed. A damaged complete line, by contrast, fails the whole read,
// with its number in why.
bool ReadJournal(const std::string& path, JournalContents* contents, std::string* why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(why, "cannot read " + path + ": " + std::strerror(errno));
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  const std::size_t last_end = text.rfind('\n');
  contents->cells.clear();
  contents->checks.clear();
  // For a text of two complete lines of 10 bytes each, newline included, and 3 bytes more,
  // last_end is 19, so this is 20 and the tail counts as unfinished.
  contents->complete_bytes = last_end == std::string::npos ? 0 : static_cast<long>(last_end + 1);
  contents->unfinished_tail = static_cast<long>(text.size()) > contents->complete_bytes;
  if (contents->complete_bytes == 0) return Fail(why, "line 1: the journal has no complete header line");
  std::size_t start = 0;
  // The part being read ends in a newline, so find succeeds on every pass and start moves on to
  // exactly complete_bytes.
  for (int number = 1; start < static_cast<std::size_t>(contents->complete_bytes); ++number) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    std::string reason;
    if (number == 1) {
      if (!ReadJournalHeader(line, &contents->settings, &reason, &contents->version)) {
        return Fail(why, "line 1: " + reason);
      }
      continue;
    }
    // The first word selects the reader; a line that is not a check must be a cell, or
    // ReadJournalCell refuses it.
    if (line.rfind("check ", 0) == 0) {
      CheckRecord check;
      if (!ReadJournalCheck(line, &check, &reason)) return Fail(why, "line " + std::to_string(number) + ": " + reason);
      contents->checks.push_back(check);
      continue;
    }
    CellRecord record;
    if (!ReadJournalCell(line, &record, &reason)) return Fail(why, "line " + std::to_string(number) + ": " + reason);
    if (contents->version == 1 && !record.refuted.empty()) {
      return Fail(why, "line " + std::to_string(number) + ": a refuted cell in a journal of version 1");
    }
    // Kept in file order, without merging lines that name the same cell.
    contents->cells.push_back(record);
  }
  return true;
}

// Needs contents as ReadJournal filled it for this same file, because complete_bytes decides how
// much is kept.
bool UpgradeJournal(const std::string& path, const ScanSettingsText& settings, JournalContents* contents,
                    std::string* why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(why, "cannot read " + path + ": " + std::strerror(errno));
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // Leaves out an unfinished last line, so the new file ends with a newline and can be appended
  // to.
  const std::string text = buffer.str().substr(0, static_cast<std::size_t>(contents->complete_bytes));
  const std::size_t header_end = text.find('\n');
  if (header_end == std::string::npos) return Fail(why, path + " has no header line");
  // Only the header is replaced. Each later line carries its own CRC and is copied byte for byte.
  const std::string upgraded = JournalHeaderLine(settings) + text.substr(header_end + 1);
  // Replacing the file by rename means that a crash leaves either the old journal or the new one,
  // never a mixture.
  if (!WriteFileAtomically(path, upgraded, why)) return false;
  // The new header can differ in length from the old one, so the old position no longer fits the
  // file.
  contents->complete_bytes = static_cast<long>(upgraded.size());
  contents->unfinished_tail = false;
  contents->version = kJournalVersion;
  return true;
}
