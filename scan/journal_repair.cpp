/*
 * Filters the journal in memory: the complete part of the file is read, split at its line ends,
 * and the lines whose cell is in the given set are left out. The rest is written back byte for
 * byte, CRCs included, through WriteFileAtomically.
 */
#include "scan/journal_repair.h"

#include <fstream>
#include <sstream>

#include "scan/atomic_file.h"

namespace {

// The cell a line is of: "KIND ID ..." with KIND cell or check; false for the header.
bool CellOfLine(const std::string& line, CellId* id) {
  // In "check X rest", first is 5 and second is 7, so the name is the one character from 6. With
  // no second space the name runs to the end of the line.
  const std::size_t first = line.find(' ');
  if (first == std::string::npos) return false;
  const std::string kind = line.substr(0, first);
  if (kind != "cell" && kind != "check") return false;
  const std::size_t second = line.find(' ', first + 1);
  return ReadCellName(line.substr(first + 1, second - first - 1), id);
}

}  // namespace

bool DropJournalLinesOfCells(const std::string& path, long complete_bytes, const std::set<CellId>& ids, long* size,
                             std::string* why) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (!in) {
    *why = "cannot read " + path;
    return false;
  }
  // The kept text must end just past a '\n': the loop below finds each next start from a line end.
  const std::string text = buffer.str().substr(0, static_cast<std::size_t>(complete_bytes));
  std::string kept;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start + 1);
    start = end + 1;
    CellId id;
    if (CellOfLine(line, &id) && ids.count(id) != 0) continue;
    kept += line;
  }
  *size = static_cast<long>(kept.size());
  return WriteFileAtomically(path, kept, why);
}
