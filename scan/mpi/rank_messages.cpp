/*
 * Turns a scan and a cell's result into one byte string each, and back again. The encoders write
 * their values as text in a fixed order through PackFields; the decoders undo this with
 * UnpackFields and read the fields by position, so an encoder and its decoder must change
 * together. A decoder that returns false may already have written part of its target.
 */
#include "scan/mpi/rank_messages.h"

#include "scan/journal.h"

namespace {

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  return text;
}

// Undoes Joined. An empty text gives an empty list, not a list with one empty name, so a scan
// without chosen names arrives as one.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::size_t end = comma == std::string::npos ? text.size() : comma;
    names.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

bool ReadInt(const std::string& text, int* value) {
  // Nine digits at most: the largest value, 999999999, fits an int, so std::stoi cannot throw. A
  // minus sign is refused as well.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  *value = std::stoi(text);
  return true;
}

bool ReadRational(const std::string& text, mpq_class* value) {
  if (value->set_str(text, 10) != 0) return false;
  // GMP's arithmetic and comparisons expect lowest terms, and set_str leaves "2/4" as it stands.
  value->canonicalize();
  return true;
}

const char* EndName(ScanEnd end) {
  return end == ScanEnd::kDecided ? "decided" : end == ScanEnd::kInterrupted ? "interrupted" : "write-failed";
}

}  // namespace

std::string PackFields(const std::vector<std::string>& fields) {
  // The fields "ab" and "" become "2:ab0:"; a colon inside a field does no harm, since the reader
  // skips by length.
  std::string text;
  for (const std::string& field : fields) text += std::to_string(field.size()) + ":" + field;
  return text;
}

bool UnpackFields(const std::string& text, std::vector<std::string>* fields) {
  fields->clear();
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t colon = text.find(':', at);
    if (colon == std::string::npos || colon == at || colon - at > 12) return false;
    const std::string length_text = text.substr(at, colon - at);
    if (length_text.find_first_not_of("0123456789") != std::string::npos) return false;
    const std::size_t length = std::stoul(length_text);
    // Compared with the bytes left after the colon: "5:abc" has 5 - 1 - 1 = 3 left and is refused.
    if (length > text.size() - colon - 1) return false;
    fields->push_back(text.substr(colon + 1, length));
    at = colon + 1 + length;
  }
  return true;
}

std::string EncodeScan(const ScanMessage& s) {
  return PackFields({s.damping.lo.get_str(), s.damping.hi.get_str(), s.forcing.lo.get_str(), s.forcing.hi.get_str(),
                     std::to_string(s.n), std::to_string(s.m), std::to_string(s.deepest), s.out_dir, Joined(s.chosen),
                     Joined(s.only), std::to_string(s.prover_jobs), s.every_statement ? "1" : "0",
                     s.refute ? "1" : "0"});
}

bool DecodeScan(const std::string& text, ScanMessage* s) {
  std::vector<std::string> f;
  // The field count is tested before any index is used. The comma expressions end in true so that
  // plain assignments can stand in the && chain.
  return UnpackFields(text, &f) && f.size() == 13 && (f[11] == "0" || f[11] == "1") &&
         (f[12] == "0" || f[12] == "1") && ReadRational(f[0], &s->damping.lo) &&
         ReadRational(f[1], &s->damping.hi) && ReadRational(f[2], &s->forcing.lo) &&
         ReadRational(f[3], &s->forcing.hi) && ReadInt(f[4], &s->n) && ReadInt(f[5], &s->m) &&
         ReadInt(f[6], &s->deepest) && (s->out_dir = f[7], s->chosen = Split(f[8]), s->only = Split(f[9]), true) &&
         ReadInt(f[10], &s->prover_jobs) && (s->every_statement = f[11] == "1", s->refute = f[12] == "1", true);
}

std::string EncodeResult(const ResultMessage& r) {
  std::string line;
  if (r.end == ScanEnd::kDecided) {
    // Only a decided cell has a journal line; for the other ends the fourth field stays empty and
    // DecodeResult does not read it.
    line = JournalCellLine(r.record);
    line.pop_back();  // the "\n"
  }
  return PackFields({CellName(r.id), EndName(r.end), r.why, line});
}

bool DecodeResult(const std::string& text, ResultMessage* r) {
  std::vector<std::string> f;
  if (!UnpackFields(text, &f) || f.size() != 4 || !ReadCellName(f[0], &r->id)) return false;
  r->why = f[2];
  if (f[1] == "interrupted") {
    r->end = ScanEnd::kInterrupted;
    return true;
  }
  if (f[1] == "write-failed") {
    r->end = ScanEnd::kWriteFailed;
    return true;
  }
  std::string reason;
  r->end = ScanEnd::kDecided;
  // The cell is named twice, in the first field and in the journal line, and both must agree.
  return f[1] == "decided" && ReadJournalCell(f[3], &r->record, &reason) && r->record.id == r->id;
}
