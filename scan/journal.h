// The scan's journal: a header line with the scan's settings, then one line
// per finished cell, each appended and synchronised to the disk as the cell
// ends (format in docs/scan.md). Every line ends with a CRC-32 of the text
// before it, so a damaged line is recognised; a last line without its line
// end is what a crash while appending leaves, and stands for a cell that was
// still in progress.
#pragma once

#include <string>
#include <vector>

#include "scan/cell_record.h"

// What a scan is, as far as resuming it must agree.
struct ScanSettingsText {
  std::string damping = "0.08:0.12", forcing = "0.96:1.04";
  int n = 8, m = 8;
  std::string min_cell = "1/64";
  std::vector<std::string> only;  // empty: all ten
  bool every_statement = false;   // every statement tried in every cell
};

// The version JournalHeaderLine writes. Version 1 (no every-statement field,
// no refuted cells) is still read; resuming it rewrites its header.
constexpr int kJournalVersion = 2;

std::string JournalHeaderLine(const ScanSettingsText& settings);  // with "\n"
std::string JournalCellLine(const CellRecord& record);            // with "\n"
// text + " crc " + its CRC-32 + "\n": how every line ends.
std::string WithJournalCrc(const std::string& text);

// Parse one line (without its "\n"); false with a reason when it departs
// from the format or its CRC does not match.
// ReadJournalHeader gives the header's version in *version when not null.
bool ReadJournalHeader(const std::string& line, ScanSettingsText* settings, std::string* why, int* version = nullptr);
bool ReadJournalCell(const std::string& line, CellRecord* record, std::string* why);

// True when the two describe the same scan: equal windows, grid, smallest
// cell (as exact numbers), the same statements and the same every-statement.
bool SameScan(const ScanSettingsText& a, const ScanSettingsText& b);

struct JournalContents {
  ScanSettingsText settings;
  int version = kJournalVersion;
  std::vector<CellRecord> cells;  // in journal order
  long complete_bytes = 0;        // length of the text up to the last line end
  bool unfinished_tail = false;   // text after the last line end (a cell in progress)
};

// Reads the journal at path. False with "line N: reason" for a file that
// cannot be read, a bad header, or a damaged complete line.
bool ReadJournal(const std::string& path, JournalContents* contents, std::string* why);

// Rewrites the journal at path, read as contents, with the header line of this
// version for settings and its complete cell lines unchanged (a cell line of
// version 1 is one of this version too); the file is replaced atomically.
// contents->complete_bytes and version follow. False with the reason; the
// file is then as before.
bool UpgradeJournal(const std::string& path, const ScanSettingsText& settings, JournalContents* contents,
                    std::string* why);

// Appends lines, each written completely and synchronised before Append
// returns.
class JournalWriter {
 public:
  JournalWriter() = default;
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;
  ~JournalWriter();

  // Opens path for appending after cutting it to keep_bytes (dropping an
  // unfinished last line); creates it when missing. False with the reason.
  bool Open(const std::string& path, long keep_bytes, std::string* why);
  bool Append(const std::string& line, std::string* why);

 private:
  int fd_ = -1;
  std::string path_;
};
