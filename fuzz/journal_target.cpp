// Fuzzes the two readers of a scan journal: the scan's own (which --resume
// trusts) and the checker's (pendulum_check --scan). The input is a journal,
// optionally followed by a line "=====" and a scan.json. Neither reader may
// crash, and:
// - a line the scan's reader accepts carries its CRC: the text before
//   " crc " hashes to it (so damage is never read as another cell), and the
//   record written out again reads back the same;
// - where both readers read a cell line, they agree on its cell, its verdict
//   and its box;
// - in a folder without any certificate, the checker never counts a cell as
//   proved: it asks for no certificate check and never reports success while
//   a line claims a proved cell.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "check/scan_check.h"
#include "check/scan_folder.h"
#include "scan/journal.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what, const std::string& journal) {
  std::fprintf(stderr, "journal fuzz: %s\n--- journal ---\n%s--- end ---\n", what.c_str(), journal.c_str());
  std::abort();
}

// One folder per process, rewritten for every input.
const std::string& Folder() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/pendulum-journal-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    return std::string(pattern);
  }();
  return dir;
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The text before " crc " and the CRC the line names.
bool SplitCrc(const std::string& line, std::string* body, std::string* crc) {
  const std::size_t at = line.rfind(" crc ");
  if (at == std::string::npos) return false;
  *body = line.substr(0, at);
  *crc = line.substr(at + 5);
  return true;
}

void CheckScanReader(const std::string& journal) {
  std::istringstream lines(journal);
  std::string line;
  bool first = true;
  while (std::getline(lines, line)) {
    if (lines.eof()) break;  // no line end: a cell in progress
    std::string why;
    bool accepted = false;
    CellRecord record;
    if (first) {
      ScanSettingsText settings;
      accepted = ReadJournalHeader(line, &settings, &why);
      if (accepted) {
        ScanSettingsText again;
        const std::string written = JournalHeaderLine(settings);
        if (!ReadJournalHeader(written.substr(0, written.size() - 1), &again, &why) || !SameScan(settings, again))
          Fail("a header written out again reads back otherwise", journal);
      }
    } else {
      accepted = ReadJournalCell(line, &record, &why);
      if (accepted) {
        CellRecord again;
        const std::string written = JournalCellLine(record);
        if (!ReadJournalCell(written.substr(0, written.size() - 1), &again, &why) || !(again.id == record.id) ||
            again.proved != record.proved || again.damping.lo != record.damping.lo ||
            again.damping.hi != record.damping.hi || again.forcing.lo != record.forcing.lo ||
            again.forcing.hi != record.forcing.hi)
          Fail("a cell line written out again reads back otherwise", journal);
      }
    }
    if (accepted) {
      std::string body, crc;
      if (!SplitCrc(line, &body, &crc) || WithJournalCrc(body) != line + "\n")
        Fail("a line without its CRC was accepted: " + line, journal);
    }
    first = false;
  }
}

void CheckBothReaders(const std::string& journal, bool* proved_claimed) {
  const std::string path = Folder() + "/journal";
  JournalContents contents;
  std::string why;
  const bool scan_read = ReadJournal(path, &contents, &why);
  const check::ScanJournal checked = check::ReadScanJournal(Folder());
  *proved_claimed = false;
  for (const check::ScanCellLine& c : checked.cells) *proved_claimed |= c.proved && !c.damaged;
  if (scan_read) {
    for (const CellRecord& r : contents.cells) *proved_claimed |= r.proved;
  }
  if (!scan_read || !checked.ok) return;
  std::size_t k = 0;
  for (const check::ScanCellLine& c : checked.cells) {
    if (c.damaged) Fail("the checker finds a line damaged that the scan's reader accepted", journal);
    if (k >= contents.cells.size()) Fail("the checker reads more cells than the scan's reader", journal);
    const CellRecord& r = contents.cells[k++];
    if (c.proved != r.proved || c.box.damping_lo != r.damping.lo || c.box.damping_hi != r.damping.hi ||
        c.box.forcing_lo != r.forcing.lo || c.box.forcing_hi != r.forcing.hi)
      Fail("the two readers disagree on a cell", journal);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find("\n=====\n");
  const std::string journal = split == std::string::npos ? input : input.substr(0, split + 1);
  const std::string json = split == std::string::npos ? "" : input.substr(split + 7);
  std::error_code error;
  fs::remove_all(Folder() + "/cells", error);
  fs::remove(Folder() + "/scan.json", error);
  Write(Folder() + "/journal", journal);
  if (!json.empty()) Write(Folder() + "/scan.json", json);

  CheckScanReader(journal);
  bool proved_claimed = false;
  CheckBothReaders(journal, &proved_claimed);

  std::ostringstream out, err;
  const int status = check::CheckScanFolder(
      Folder(),
      [&journal](const std::string&, const check::CellParameters&) -> check::CertificateOutcome {
        Fail("a certificate was checked in a folder that has none", journal);
      },
      out, err);
  if (status == 0 && proved_claimed) Fail("the checker passed a scan whose proved cells have no certificate", journal);
  return 0;
}
