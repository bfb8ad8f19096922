// The journal: lines read back as written, damaged lines are refused, a cut
// last line counts as a cell in progress and is dropped when appending again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>
#include <vector>

#include "scan/journal.h"
#include "tests/support/scratch_dir.h"

namespace {

// The base record that the other builders copy and change. Its values reach the text of the line,
// and RefusesDamagedLines searches for pieces such as "examined 43450" and "wall 0.875", so a
// change here must be made there too. The upper forcing bound 1 + 1/3 needs nearly all the digits
// of a double, so a bound written with rounding would not read back equal.
CellRecord ProvedCell() {
  CellRecord r;
  r.id = {2, 5, 9};
  r.proved = true;
  r.damping = {0.0825, 0.083125};
  r.forcing = {0.99, 1.0 + 1.0 / 3};
  r.examined = 43450;
  r.cpu_seconds = 12.345;
  r.wall_seconds = 0.875;
  r.statements = {{"Cond11", "proved"}, {"Cond12", "proved"}};
  return r;
}

// Starts from ProvedCell and changes what a failure needs: one statement with the verdict failed,
// its name in first_failed, and the box where it failed. The box has four intervals, the last two
// being the cell's own damping and forcing.
CellRecord FailedCell() {
  CellRecord r = ProvedCell();
  r.id = {3, 0, 63};
  r.proved = false;
  r.statements = {{"Cond11", "proved"}, {"Cond12", "failed"}};
  r.first_failed = "Cond12";
  r.failed_box = {{1.0, 1.0000076293945312}, {-0.25, -0.2499923706}, r.damping, r.forcing};
  return r;
}

// A cell where Cond12 is shown false: the stand-in's witness box.
CellRecord RefutedCell() {
  // Keeps first_failed as it is and adds the refuted name and a witness of two intervals. The
  // reader wants both or neither, and refuses a refuted name whose verdict is proved. In the line
  // the witness reads 0x1p-1:0x1.08p-1 and 0x1p-2:0x1.08p-2, the hexadecimal forms of 0.5:0.515625
  // and 0.25:0.2578125.
  CellRecord r = FailedCell();
  r.refuted = "Cond12";
  r.witness = {{0.5, 0.515625}, {0.25, 0.2578125}};
  return r;
}

// A cell whose first failure is not refuted, but a statement skipped after it
// is (the prover then looks at the skipped statements by themselves).
CellRecord RefutedSkippedCell() {
  // Here first_failed stays Cond12 while refuted becomes Cond13, so a reader that took the two
  // names to be equal would fail on this record.
  CellRecord r = RefutedCell();
  r.statements.push_back({"Cond13", "skipped"});
  r.refuted = "Cond13";
  return r;
}

// JournalCellLine ends its text with a newline, which belongs to the file; ReadJournalCell takes
// the line without it.
std::string Line(const CellRecord& r) {
  std::string line = JournalCellLine(r);
  return line.substr(0, line.size() - 1);
}

TEST(JournalLine, ReadsBackWhatWasWritten) {
  for (const CellRecord& r : {ProvedCell(), FailedCell(), RefutedCell(), RefutedSkippedCell()}) {
    CellRecord read;
    std::string why;
    ASSERT_TRUE(ReadJournalCell(Line(r), &read, &why)) << why;
    EXPECT_TRUE(read.id == r.id);
    EXPECT_EQ(read.proved, r.proved);
    EXPECT_EQ(read.damping.lo, r.damping.lo);
    EXPECT_EQ(read.forcing.hi, r.forcing.hi);
    EXPECT_EQ(read.examined, r.examined);
    EXPECT_EQ(read.wall_seconds, r.wall_seconds);
    ASSERT_EQ(read.statements.size(), r.statements.size());
    // Index 1 exists in each of the four records, and it is the entry that differs between proved
    // and failed.
    EXPECT_EQ(read.statements[1].verdict, r.statements[1].verdict);
    EXPECT_EQ(read.first_failed, r.first_failed);
    ASSERT_EQ(read.failed_box.size(), r.failed_box.size());
    for (std::size_t k = 0; k < r.failed_box.size(); ++k) EXPECT_EQ(read.failed_box[k].hi, r.failed_box[k].hi);
    EXPECT_EQ(read.refuted, r.refuted);
    ASSERT_EQ(read.witness.size(), r.witness.size());
    for (std::size_t k = 0; k < r.witness.size(); ++k) {
      EXPECT_EQ(read.witness[k].lo, r.witness[k].lo);
      EXPECT_EQ(read.witness[k].hi, r.witness[k].hi);
    }
    // Decided must hold for a proof or a refutation: of the four records only FailedCell, which
    // has neither, is undecided.
    EXPECT_EQ(read.Decided(), r.proved || !r.refuted.empty());
    // Writing the read record again must give the same bytes. This covers what is not compared
    // above, such as the CPU time and the other ends of the intervals.
    EXPECT_EQ(JournalCellLine(read), JournalCellLine(r));
  }
}

// Replaces from by to and writes a new CRC, so that only the reader's checks
// of the fields can refuse the line.
std::string Reworded(const std::string& line, const std::string& from, const std::string& to) {
  std::string body = line.substr(0, line.rfind(" crc "));
  const std::size_t at = body.find(from);
  // A pattern that no longer occurs in the line fails the test here. Without this check the line
  // would stay unchanged, and without the condition below, replace would throw on npos. Only the
  // first occurrence is replaced.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) body.replace(at, from.size(), to);
  const std::string with_crc = WithJournalCrc(body);
  return with_crc.substr(0, with_crc.size() - 1);
}

TEST(JournalLine, RefusesDamagedLines) {
  const std::string good = Line(FailedCell());
  // The first five entries keep, cut or drop the old CRC, so they are refused before the meaning
  // of a field matters; in the fifth, 14 is the length of "examined 43450". The Reworded entries
  // carry a fresh CRC and each break one rule of the fields.
  std::vector<std::string> damaged = {
      good.substr(0, good.size() - 1),                 // cut inside the CRC
      good.substr(0, good.rfind(" crc ")),             // no CRC
      "x" + good.substr(1),                            // one byte changed
      good + " ",                                      // a trailing space
      std::string(good).replace(good.find("examined 43450"), 14, "examined 43451"),
      Reworded(good, "examined 43450", "examined 043450"),                  // not canonical
      Reworded(good, " failed Cond12", ""),                                 // a failure without its name
      Reworded(Line(ProvedCell()), "Cond12:proved", "Cond12:failed"),       // proved with a failure
      Reworded(good, "Cond12:failed", "Cond12:open"),                       // no such verdict
      Reworded(good, "L3-0-63", "L3-0-063"),
      Reworded(good, "0x1p+0:", "0x2p-1:"),                                 // 1 not as %a writes it
      Reworded(good, "wall 0.875", "wall 0.8750"),
      Reworded(Line(RefutedCell()), "refuted Cond12", "refuted Cond11"),    // a statement that did not fail
      Reworded(Line(RefutedCell()), " witness 0x1p-1:0x1.08p-1", ""),       // no witness
      Reworded(Line(RefutedCell()), " 0x1p-2:0x1.08p-2", ""),               // half a witness
      Reworded(Line(RefutedCell()), "0x1p-1:0x1.08p-1", "0x1.08p-1:0x1p-1"),  // a reversed witness
      Reworded(Line(RefutedCell()), "cell L3-0-63 refuted", "cell L3-0-63 failed"),  // failed with a witness
      Reworded(good, "cell L3-0-63 failed", "cell L3-0-63 refuted"),        // refuted without one
  };
  CellRecord readable;
  std::string reason;
  // The control for the list above: "skipped" is a verdict the reader knows, so the same edit with
  // "open" is refused for its word and not for having been edited.
  EXPECT_TRUE(ReadJournalCell(Reworded(good, "Cond12:failed", "Cond12:skipped"), &readable, &reason))
      << "the rewording itself keeps a line readable: " << reason;
  for (const std::string& line : damaged) {
    CellRecord r;
    std::string why;
    EXPECT_FALSE(ReadJournalCell(line, &r, &why)) << line;
    EXPECT_FALSE(why.empty());
  }
}

// Two settings are the same scan when their numbers are equal, however they are spelled: 2/25 is
// 0.08 and 0.015625 is 1/64, so those two cases still match the defaults. The other cases each
// change one setting and must tell the scans apart.
TEST(JournalHeader, SameScanComparesExactNumbers) {
  ScanSettingsText a;
  std::string header = JournalHeaderLine(a);
  ScanSettingsText read;
  std::string why;
  ASSERT_TRUE(ReadJournalHeader(header.substr(0, header.size() - 1), &read, &why)) << why;
  EXPECT_TRUE(SameScan(a, read));
  const struct {
    const char* what;
    void (*change)(ScanSettingsText*);
    bool same;
  } cases[] = {
      {"same window in other words", [](ScanSettingsText* s) { s->damping = "2/25:0.120"; }, true},
      {"same min cell as a decimal", [](ScanSettingsText* s) { s->min_cell = "0.015625"; }, true},
      {"other damping", [](ScanSettingsText* s) { s->damping = "0.08:0.121"; }, false},
      {"other forcing", [](ScanSettingsText* s) { s->forcing = "0.95:1.04"; }, false},
      {"other grid", [](ScanSettingsText* s) { s->m = 4; }, false},
      {"other min cell", [](ScanSettingsText* s) { s->min_cell = "1/32"; }, false},
      {"other statements", [](ScanSettingsText* s) { s->only = {"Cond11"}; }, false},
      {"every statement tried", [](ScanSettingsText* s) { s->every_statement = true; }, false},
  };
  for (const auto& c : cases) {
    // Each case starts from fresh defaults, so the result depends on its one change alone.
    ScanSettingsText b;
    c.change(&b);
    EXPECT_EQ(SameScan(a, b), c.same) << c.what;
  }
}

class JournalFile : public ScratchDirTest {
 protected:
  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // a reader opens it. Opening truncates, so each call replaces the whole journal.
  void Write(const std::string& text) { std::ofstream("journal", std::ios::binary) << text; }
};

TEST_F(JournalFile, ACutLastLineIsACellInProgressAndIsDroppedOnAppend) {
  const std::string header = JournalHeaderLine(ScanSettingsText{}), first = JournalCellLine(ProvedCell()),
                    second = JournalCellLine(FailedCell());
  // The last 40 bytes have no newline, which is what marks them as a line cut while being written.
  Write(header + first + second.substr(0, 40));
  JournalContents contents;
  std::string why;
  ASSERT_TRUE(ReadJournal("journal", &contents, &why)) << why;
  ASSERT_EQ(contents.cells.size(), 1u);
  EXPECT_TRUE(contents.unfinished_tail);
  // The count ends after the last whole line, not at the end of the file; it is the position to
  // append from.
  EXPECT_EQ(contents.complete_bytes, static_cast<long>(header.size() + first.size()));
  {
    JournalWriter writer;
    // Open cuts the file to the given length. Otherwise the new line would be joined to the 40
    // bytes left of its own first attempt and make one damaged line.
    ASSERT_TRUE(writer.Open("journal", contents.complete_bytes, &why)) << why;
    ASSERT_TRUE(writer.Append(second, &why)) << why;
  }
  EXPECT_EQ(ReadFile("journal"), header + first + second);
  ASSERT_TRUE(ReadJournal("journal", &contents, &why)) << why;
  EXPECT_EQ(contents.cells.size(), 2u);
  EXPECT_FALSE(contents.unfinished_tail);
}

TEST(JournalCheckLine, ReadsBackWhatWasWrittenAndRefusesAVerdictThatIsNotItsStatus) {
  // The fields are the cell, whether it verified, the checker's exit status and the wall time.
  // Verified goes with status 0 and rejected with any of the others used here.
  for (const CheckRecord& c : {CheckRecord{{2, 5, 9}, true, 0, 12.5}, CheckRecord{{0, 1, 0}, false, 1, 0.25},
                               CheckRecord{{3, 60, 1}, false, 137, 3.0}}) {
    std::string line = JournalCheckLine(c), why;
    line.pop_back();
    CheckRecord read;
    ASSERT_TRUE(ReadJournalCheck(line, &read, &why)) << why;
    EXPECT_EQ(JournalCheckLine(read), JournalCheckLine(c));
  }
  // The first two bodies are well formed but contradict themselves, so they get a reason of their
  // own. The rest do not parse: 256 is one more than an exit status can hold, L0-1 lacks a part of
  // the cell's name, and "passed" is not a verdict.
  const struct {
    const char* body;  // given a fresh CRC
    const char* why;
  } refused[] = {
      {"check L0-1-0 verified status 1 wall 0.250", "not its status"},
      {"check L0-1-0 rejected status 0 wall 0.250", "not its status"},
      {"check L0-1-0 rejected status 256 wall 0.250", "not a check line"},
      {"check L0-1 verified status 0 wall 0.250", "not a check line"},
      {"check L0-1-0 passed status 0 wall 0.250", "not a check line"},
  };
  for (const auto& c : refused) {
    std::string line = WithJournalCrc(c.body), why;
    line.pop_back();
    CheckRecord read;
    EXPECT_FALSE(ReadJournalCheck(line, &read, &why)) << c.body;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

// The writer synchronises on a thread of its own; what Append returned for
// is in the file at once, so a process killed right after it, before any
// fsync or Flush, loses no line. Lines from several threads stay whole.
TEST_F(JournalFile, AProcessKilledRightAfterAppendingLosesNoLine) {
  const std::string header = JournalHeaderLine(ScanSettingsText{});
  std::vector<std::string> lines;
  for (int k = 0; k < 200; ++k) {
    CellRecord r = k % 2 ? ProvedCell() : FailedCell();
    r.id = {3, k, k % 7};
    lines.push_back(JournalCellLine(r));
  }
  const pid_t pid = fork();
  if (pid == 0) {
    JournalWriter writer;
    std::string why;
    // The child leaves by _exit, so it runs none of the test program's exit handlers. Its codes
    // also show the parent which step failed, since a normal exit is not a death by signal.
    if (!writer.Open("journal", 0, &why) || !writer.Append(header, &why)) _exit(2);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&writer, &lines, t] {
        std::string reason;
        // Thread t takes lines t, t + 4, t + 8 and so on, so the four threads together append each
        // of the 200 lines once. Their order in the file is open, which is why only the count is
        // compared later.
        for (std::size_t k = t; k < lines.size(); k += 4) {
          if (!writer.Append(lines[k], &reason)) _exit(3);
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    // All appends have returned once the threads are joined. SIGKILL cannot be caught and runs no
    // destructors, so the writer gets no chance to write anything late.
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  JournalContents contents;
  std::string why;
  ASSERT_TRUE(ReadJournal("journal", &contents, &why)) << why;
  EXPECT_EQ(contents.cells.size(), lines.size());
  EXPECT_FALSE(contents.unfinished_tail);
  // And a writer that is flushed and closed leaves the same lines.
  JournalWriter writer;
  ASSERT_TRUE(writer.Open("journal", contents.complete_bytes, &why)) << why;
  // This repeats a cell already in the journal; the reader keeps both lines, so the count rises to
  // 201.
  ASSERT_TRUE(writer.Append(lines[0], &why)) << why;
  EXPECT_TRUE(writer.Flush(&why)) << why;
  ASSERT_TRUE(ReadJournal("journal", &contents, &why)) << why;
  EXPECT_EQ(contents.cells.size(), lines.size() + 1);
}

TEST_F(JournalFile, ADamagedCompleteLineOrHeaderIsRefusedWithItsLineNumber) {
  const std::string header = JournalHeaderLine(ScanSettingsText{}), first = JournalCellLine(ProvedCell()),
                    second = JournalCellLine(FailedCell());
  const struct {
    std::string text;
    const char* line;
  } cases[] = {
      {header + first.substr(0, 30) + second, "line 2:"},
      {header + first + "cell L0-0-0 proved\n", "line 3:"},
      {"pendulum-scan-journal 3" + header.substr(23), "line 1:"},
      {header + JournalCellLine(RefutedCell()).substr(0, 60) + "\n", "line 2:"},
      {"", "line 1:"},
      {header.substr(0, 20), "line 1:"},
  };
  for (const auto& c : cases) {
    Write(c.text);
    JournalContents contents;
    std::string why;
    EXPECT_FALSE(ReadJournal("journal", &contents, &why)) << c.text;
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // reason begins with the line number.
    EXPECT_EQ(why.rfind(c.line, 0), 0u) << why;
  }
}

// A journal the previous version wrote: its header has no every-statement
// field and no cell is refuted. It is read, and a refuted cell in it is not.
TEST_F(JournalFile, AJournalOfVersionOneIsReadButHoldsNoRefutedCell) {
  const std::string old_header =
      WithJournalCrc("pendulum-scan-journal 1 damping 0.099:0.101 forcing 0.99:1.01 grid 2x2 min-cell 1/8 only "
                     "Cond11,Cond12");
  // Only the header is in the old form; the line of a failed cell is the same in both versions.
  Write(old_header + JournalCellLine(FailedCell()));
  JournalContents contents;
  std::string why;
  ASSERT_TRUE(ReadJournal("journal", &contents, &why)) << why;
  EXPECT_EQ(contents.version, 1);
  EXPECT_FALSE(contents.settings.every_statement);
  EXPECT_EQ(contents.settings.only, (std::vector<std::string>{"Cond11", "Cond12"}));
  ASSERT_EQ(contents.cells.size(), 1u);

  ASSERT_TRUE(UpgradeJournal("journal", contents.settings, &contents, &why)) << why;
  // The upgrade replaces the header line and leaves the cell lines byte for byte as they were.
  EXPECT_EQ(ReadFile("journal"), JournalHeaderLine(contents.settings) + JournalCellLine(FailedCell()));
  ASSERT_TRUE(ReadJournal("journal", &contents, &why)) << why;
  EXPECT_EQ(contents.version, kJournalVersion);
  EXPECT_EQ(contents.complete_bytes, static_cast<long>(ReadFile("journal").size()));

  // The same refuted line is readable under a current header, so it is the version in the header
  // that makes the reader refuse it.
  Write(old_header + JournalCellLine(RefutedCell()));
  EXPECT_FALSE(ReadJournal("journal", &contents, &why));
  EXPECT_EQ(why.rfind("line 2:", 0), 0u) << why;
}

}  // namespace
