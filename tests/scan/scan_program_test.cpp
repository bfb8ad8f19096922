// The whole scan program with the stand-in prover: files, verdicts, the
// theorem, exit statuses, bad input, workers, interrupts, full disks, resume.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <sstream>

#include "interval/rational_bounds.h"
#include "proof/interrupt.h"
#include "scan/exact_number.h"
#include "scan/journal.h"
#include "scan/scan_program.h"
#include "tests/scan/fake_prover.h"
#include "tests/scan/scan_program_fixture.h"
#include "tests/scan/scan_files.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;
using scan_test::Snapshot;
using scan_test::Slurp;
using scan_test::WithoutTimes;

namespace {

using scan_test::Fake;
using scan_test::InterruptedAt;
using scan_test::JournalCells;
using scan_test::kSmall;
using ScanProgram = scan_test::ScanProgramTest;

// Rebuilds the grid apart from the program and holds the journal against it, then checks
// scan.json, the certificates, the printed messages and cells.csv against the journal. The journal
// is thus the reference for the rest of the test, and a mistake in it has to show in the tiling
// check first.
TEST_F(ScanProgram, SplitsFailedCellsAndTilesTheWindowWithDecidedCells) {
  ASSERT_EQ(Run(With(kSmall, {"--out", "s"})), kScanSomeNotProved) << messages_;
  // The window as exact fractions: 0.08 = 2/25, 0.12 = 3/25, 0.96 = 24/25 and 1.04 = 26/25. None
  // of these decimals is a double, so starting from doubles would shift the grid lines and break
  // the exact comparisons of bounds below.
  const mpq_class c_lo(2, 25), c_hi(3, 25), a_lo(24, 25), a_hi(26, 25);
  // A 4x4 grid that may be halved twice along both axes, so the finest grid is 16x16 and a
  // smallest cell spans 1/16 of the window each way.
  const ScanGeometry g({c_lo, c_hi}, {a_lo, a_hi}, 4, 4, 2);
  const std::vector<CellRecord> cells = JournalCells("s");
  // Each cell of the finest grid lies in exactly one leaf: a proved cell or
  // one not proved at the smallest size; split cells are those that failed.
  std::vector<int> cover(16 * 16, 0);
  int proved = 0, split = 0;
  for (const CellRecord& r : cells) {
    EXPECT_EQ(r.damping.lo, g.Damping(r.id).lo);
    // A failed cell that may still be split is counted and left out of the cover, because its four
    // quarters have their own records; counting both would cover the same fine cells twice. A
    // failed cell of the last level falls through and covers its own fine cell.
    if (!r.proved && g.CanSplit(r.id)) {
      ++split;
      EXPECT_FALSE(r.first_failed.empty());
      continue;
    }
    proved += r.proved;
    // Turns a cell into its half-open range of fine indices: a level 0 cell with i = 1 spans rows
    // 4 to 7, a level 1 cell with i = 1 spans rows 2 and 3, and a level 2 cell spans one row.
    for (long i = g.FineFirst(r.id.i, r.id.level); i < g.FineEnd(r.id.i, r.id.level); ++i) {
      for (long j = g.FineFirst(r.id.j, r.id.level); j < g.FineEnd(r.id.j, r.id.level); ++j) ++cover[i * 16 + j];
    }
  }
  // A 0 here is a gap in the window and a 2 is an overlap between leaves.
  for (int k = 0; k < 256; ++k) EXPECT_EQ(cover[k], 1) << k;
  // Both kinds must occur, or the checks on proved and split cells would pass without testing
  // anything.
  EXPECT_GT(proved, 0);
  EXPECT_GT(split, 0);

  // The theorem is the largest rectangle of proved fine cells, found here by
  // trying every rectangle.
  std::vector<bool> proved_fine(16 * 16, false);
  for (const CellRecord& r : cells) {
    if (!r.proved) continue;
    for (long i = g.FineFirst(r.id.i, r.id.level); i < g.FineEnd(r.id.i, r.id.level); ++i) {
      for (long j = g.FineFirst(r.id.j, r.id.level); j < g.FineEnd(r.id.j, r.id.level); ++j) proved_fine[i * 16 + j] = true;
    }
  }
  // Tries all 136 x 136 = 18496 rectangles, with half-open bounds, so c1 and a1 run up to 16 and a
  // rectangle may reach the far edge of the window. The size is counted in fine cells, and the
  // inner loops stop at the first cell that is not proved.
  long best = 0;
  for (long c0 = 0; c0 < 16; ++c0) {
    for (long c1 = c0 + 1; c1 <= 16; ++c1) {
      for (long a0 = 0; a0 < 16; ++a0) {
        for (long a1 = a0 + 1; a1 <= 16; ++a1) {
          bool full = true;
          for (long i = c0; i < c1 && full; ++i) {
            for (long j = a0; j < a1 && full; ++j) full = proved_fine[i * 16 + j];
          }
          if (full) best = std::max(best, (c1 - c0) * (a1 - a0));
        }
      }
    }
  }
  const std::string theorem_json = Slurp("s/scan.json");
  long c0 = 0, c1 = 0, a0 = 0, a1 = 0;
  // The four numbers are read in the order c0, c1, a0, a1, with c1 and a1 one past the last fine
  // cell. All four conversions must succeed, otherwise the zeros set above would be taken for the
  // program's answer.
  ASSERT_EQ(std::sscanf(theorem_json.c_str() + theorem_json.find("\"fine_cells\": ["), "\"fine_cells\": [%ld, %ld, %ld, %ld]",
                        &c0, &c1, &a0, &a1),
            4);
  // Areas are compared, not positions, since several rectangles can share the largest area and the
  // program may pick another one than the loops above.
  EXPECT_EQ((c1 - c0) * (a1 - a0), best);
  // The right area alone would not show that the claim is true: the rectangle could have the best
  // size and still lie over a cell that was not proved.
  for (long i = c0; i < c1; ++i) {
    for (long j = a0; j < a1; ++j) EXPECT_TRUE(proved_fine[i * 16 + j]) << i << " " << j;
  }
  const std::string theorem_hex = "\"hex\": [\"" + fake::Hex(g.FineDamping(c0, c1).lo) + "\", \"" +
                                  fake::Hex(g.FineDamping(c0, c1).hi) + "\"]";
  // The search starts at the theorem's key, so the same bounds printed earlier in the file do not
  // count as a match.
  EXPECT_NE(theorem_json.find(theorem_hex, theorem_json.find("\"theorem\"")), std::string::npos) << theorem_hex;
  // The 16 starting cells are always recorded, and a split adds four records while keeping the
  // parent's: 3 splits would give 28 cells.
  EXPECT_EQ(static_cast<int>(cells.size()), 16 + 4 * split);

  // Proved cells have every certificate, naming their own box; others none.
  for (const CellRecord& r : cells) {
    const fs::path folder = fs::path("s/cells") / CellName(r.id);
    EXPECT_EQ(fs::exists(folder), r.proved) << CellName(r.id);
    if (!r.proved) continue;
    // One certificate is unpacked as a sample. Its parameters are compared in hex, which shows a
    // double exactly, so a certificate made for a neighbouring or slightly rounded box does not
    // match.
    const std::string text = scan_test::Gunzip(Slurp(folder / "Cond33.cert.gz"));
    EXPECT_NE(text.find("parameters " + fake::Hex(r.damping.lo) + " " + fake::Hex(r.damping.hi)), std::string::npos)
        << text;
  }
  const std::string json = Slurp("s/scan.json");
  EXPECT_NE(json.find("\"all_proved\": false"), std::string::npos);
  EXPECT_NE(json.find("\"verdict\": \"undecided\""), std::string::npos);
  EXPECT_NE(json.find("\"first_failed\": \"Cond12\""), std::string::npos);
  EXPECT_NE(messages_.find("All ten statements hold for every c in ["), std::string::npos) << messages_;
  // Each cell not proved is reported with its first failure's open box (the stand-in's).
  EXPECT_NE(messages_.find("undecided (Cond12 failed)"), std::string::npos) << messages_;
  EXPECT_NE(messages_.find("    its open box: angle [1, 1.0078125], velocity [-0.5, -0.49609375], c ["),
            std::string::npos)
      << messages_;
  EXPECT_FALSE(fs::exists("s/work"));
  std::istringstream csv(Slurp("s/cells.csv"));
  std::string line;
  // Starts at -1 so that the header line of the CSV is not counted as a cell.
  int rows = -1;
  while (std::getline(csv, line)) ++rows;
  EXPECT_EQ(rows, static_cast<int>(cells.size()));
}

// The theorem of a scan whose proved cells are known: the stand-in proves a
// cell when its corners lie in an ellipse of semi-axes 0.018 x 0.035 (0.6 of
// that for Cond12), so within [0.095, 0.105] x [0.99, 1.01] everything holds. The sentence
// prints the bounds rounded inward: the exact decimals of the window.
TEST_F(ScanProgram, TheTheoremIsTheLargestRectangleOfProvedCells) {
  // A cell of the 2x2 grid already spans 1/2 of the window each way, so with a smallest cell of
  // 1/2 a failure could not be repaired by splitting: the four starting cells must all be proved
  // as they are.
  ASSERT_EQ(Run({"--damping", "0.095:0.105", "--forcing", "0.99:1.01", "--grid", "2x2", "--min-cell", "1/2",
                 "--out", "s"}),
            kScanAllProved)
      << messages_;
  EXPECT_EQ(JournalCells("s").size(), 4u);  // no cell of a proved scan is split
  const std::string json = Slurp("s/scan.json");
  EXPECT_NE(json.find("\"text\": \"All ten statements hold for every c in [0.095, 0.105] and A in [0.99, 1.01].\""),
            std::string::npos)
      << json;
  // The hex bounds are the window's decimals rounded outward.
  const mpq_class lo(19, 200), hi(21, 200);
  const std::string hex = "\"hex\": [\"" + fake::Hex(rational_bounds::Down(lo.get_mpq_t())) + "\", \"" +
                          fake::Hex(rational_bounds::Up(hi.get_mpq_t())) + "\"]";
  // The literal 0.095 is the nearest double, which lies above 19/200, so rounding down must give a
  // smaller one. Rounding to nearest would make the two equal and fail here.
  EXPECT_LT(rational_bounds::Down(lo.get_mpq_t()), 0.095);  // 0.095 is not a double: the bounds differ
  const std::size_t theorem = json.find("\"theorem\"");
  EXPECT_NE(json.find(hex, theorem), std::string::npos) << hex;

  // With a choice of statements the sentence must name them instead of claiming all ten.
  ASSERT_EQ(Run({"--damping", "0.095:0.105", "--forcing", "0.99:1.01", "--grid", "2x2", "--min-cell", "1/2",
                 "--only", "Cond11,Cond12", "--out", "t"}),
            kScanAllProved);
  EXPECT_NE(messages_.find("Cond11 and Cond12 hold for every c in [0.095, 0.105]"), std::string::npos) << messages_;
}

// With seven workers cells can finish in another order than with one, so the results must not
// follow the order of completion. Times are removed before comparing, as they differ between any
// two runs.
TEST_F(ScanProgram, ResultsDoNotDependOnTheWorkers) {
  ASSERT_EQ(Run(With(kSmall, {"--out", "one", "--jobs", "1"})), kScanSomeNotProved);
  ASSERT_EQ(Run(With(kSmall, {"--out", "many", "--jobs", "7"})), kScanSomeNotProved);
  EXPECT_EQ(WithoutTimes(Slurp("one/scan.json")), WithoutTimes(Slurp("many/scan.json")));
  EXPECT_EQ(scan_test::Certificates("one"), scan_test::Certificates("many"));
  EXPECT_EQ(Slurp("one/cells.csv").size(), Slurp("many/cells.csv").size());
}

TEST_F(ScanProgram, AnInterruptedScanResumesToTheSameResult) {
  ASSERT_EQ(Run(With(kSmall, {"--out", "whole"})), kScanSomeNotProved);
  // The interrupt comes at the n-th cell, leaving n - 1 in the journal: none for 1, and 19 for 20.
  // As there are 16 starting cells, the last case has at least three cells from splits and so
  // stops in the middle of the refinement.
  for (const int n : {1, 9, 20}) {
    SCOPED_TRACE(n);
    const std::string out = "part" + std::to_string(n);
    ASSERT_EQ(Run(With(kSmall, {"--out", out}), InterruptedAt(n, false)), kScanSignalBase + SIGINT) << messages_;
    EXPECT_NE(messages_.find("interrupted by SIGINT"), std::string::npos);
    EXPECT_EQ(JournalCells(out).size(), static_cast<std::size_t>(n - 1));
    // scan.json is the mark of a finished scan, so an interrupted one must not leave it behind.
    EXPECT_FALSE(fs::exists(out + "/scan.json"));
    // Both runs share one process, so the interrupt left by the first is cleared before the second
    // starts.
    ClearInterrupt();
    ASSERT_EQ(Run(With(kSmall, {"--out", out, "--resume"})), kScanSomeNotProved) << messages_;
    EXPECT_EQ(WithoutTimes(Slurp(out + "/scan.json")), WithoutTimes(Slurp("whole/scan.json")));
    EXPECT_EQ(scan_test::Certificates(out), scan_test::Certificates("whole"));
  }
}

TEST_F(ScanProgram, AFullDiskStopsTheScanWhichResumesLater) {
  ASSERT_EQ(Run(With(kSmall, {"--out", "whole"})), kScanSomeNotProved);
  // The length of a header made from default settings, used as an estimate of this scan's header
  // so that the limit below leaves about 1000 bytes for cell lines.
  const std::size_t header = JournalHeaderLine(ScanSettingsText{}).size();
  int status = 0;
  {
    // The limit holds until the end of this block. The status is kept outside it so that the
    // checks and the resumed scan run with files free to grow again.
    FileSizeLimit limit(header + 1000);  // a few cell lines, then the journal cannot grow
    status = Run(With(kSmall, {"--out", "full"}));
  }
  EXPECT_EQ(status, kScanBadInput);
  // The system's text for EFBIG, the error of a write past the file size limit.
  EXPECT_NE(messages_.find("File too large"), std::string::npos) << messages_;
  EXPECT_FALSE(fs::exists("full/scan.json"));
  const std::string journal = Slurp("full/journal");
  EXPECT_NE(journal.back(), '\n');  // the line that did not fit is cut
  // The resume has to cope with the cut last line and still reach the result of the uninterrupted
  // scan, so that cell must not be lost or counted twice.
  ASSERT_EQ(Run(With(kSmall, {"--out", "full", "--resume"})), kScanSomeNotProved) << messages_;
  EXPECT_EQ(WithoutTimes(Slurp("full/scan.json")), WithoutTimes(Slurp("whole/scan.json")));
  EXPECT_EQ(scan_test::Certificates("full"), scan_test::Certificates("whole"));
}

TEST_F(ScanProgram, AProverThatCannotWriteItsFilesStopsTheScan) {
  const CellProverSetup failing{[](const CellRequest& r) {
                                  CellOutcome o = fake::ProveCell(r);
                                  o.files_complete = false;
                                  return o;
                                },
                                false};
  EXPECT_EQ(Run(With(kSmall, {"--out", "s"}), failing), kScanBadInput);
  // No verdict may be journaled for a cell whose files are incomplete, because a resumed scan
  // takes journaled cells as done.
  EXPECT_TRUE(JournalCells("s").empty());
  EXPECT_NE(messages_.find("could not write"), std::string::npos) << messages_;
}

// A cell counts as proved only when every chosen statement was proved, even
// when the prover reports no failure.
TEST_F(ScanProgram, ACellWithAStatementNotRunIsNotProved) {
  // Drops the last result, here Cond12's, without reporting a failure. The check for an empty list
  // is needed because pop_back on an empty vector is undefined.
  const CellProverSetup silent{[](const CellRequest& r) {
                                 CellOutcome o = fake::ProveCell(r);
                                 if (!o.statements.empty()) o.statements.pop_back();
                                 return o;
                               },
                               true};
  // One starting cell that cannot be split, so the journal holds exactly one record to look at.
  EXPECT_EQ(Run({"--damping", "0.095:0.105", "--forcing", "0.99:1.01", "--grid", "1x1", "--min-cell", "1", "--only",
                 "Cond11,Cond12", "--out", "s"},
                silent),
            kScanSomeNotProved)
      << messages_;
  const std::vector<CellRecord> cells = JournalCells("s");
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_FALSE(cells[0].proved);
  // Index 1 is Cond12, the second chosen statement: its missing result must appear as skipped, not
  // be dropped from the record.
  EXPECT_EQ(cells[0].statements[1].verdict, "skipped");
  EXPECT_FALSE(fs::exists("s/cells/L0-0-0"));
}

// Bad input, each against a finished scan in "done" and other folders, that
// must be left byte for byte as they were.
TEST_F(ScanProgram, BadInputChangesNothingAndExitsWith2) {
  ASSERT_EQ(Run(With(kSmall, {"--out", "done", "--only", "Cond11,Cond12"})), kScanSomeNotProved);
  fs::create_directories("other");
  std::ofstream("other/notes.txt") << "not a scan\n";
  fs::create_directories("damaged");
  fs::copy("done", "damaged", fs::copy_options::recursive);
  std::string journal = Slurp("damaged/journal");
  // "examined" has 8 letters and a space follows, so +9 is the first character of its value.
  // Flipping the lowest bit turns a 4 into a 5: the line can still be read, and the checksum is
  // what gives the change away.
  journal[journal.find("examined") + 9] ^= 1;
  std::ofstream("damaged/journal", std::ios::binary) << journal;
  fs::create_directories("lost");
  fs::copy("done", "lost", fs::copy_options::recursive);
  for (const CellRecord& r : JournalCells("lost")) {
    if (r.proved) {
      // Removes one certificate of the first proved cell while the journal stays intact, so a
      // resume that looks at the journal alone would miss the loss.
      fs::remove("lost/cells/" + CellName(r.id) + "/Cond12.cert.gz");
      break;
    }
  }
  fs::create_directories("forged");
  fs::copy("done", "forged", fs::copy_options::recursive);
  {
    // A line with a fresh CRC whose bounds are those of another cell.
    std::string text = Slurp("forged/journal");
    // The first cell line follows the header, so these are the second and third lines of the
    // journal. The + 1 steps over the newline that the search includes.
    const std::size_t second = text.find("\ncell ") + 1, second_end = text.find('\n', second);
    const std::size_t third = second_end + 1, third_end = text.find('\n', third);
    const std::string line = text.substr(second, second_end - second), other = text.substr(third, third_end - third);
    // Cuts out everything from the damping bounds up to the examined count, so the whole box moves
    // from one line to the other.
    const auto field = [](const std::string& l) { return l.substr(l.find(" damping "), l.find(" examined ") - l.find(" damping ")); };
    // The old checksum is cut off before the bounds are swapped and a new one is computed over the
    // changed text. The line then passes the checksum, and the bounds must be compared with the
    // grid to catch it.
    std::string body = line.substr(0, line.rfind(" crc "));
    body.replace(body.find(field(line)), field(line).size(), field(other));
    const std::string forged = WithJournalCrc(body);
    // The replaced range includes the old newline, since the line from WithJournalCrc brings its
    // own.
    text.replace(second, second_end - second + 1, forged);
    std::ofstream("forged/journal", std::ios::binary) << text;
  }
  const std::vector<std::string> done = With(kSmall, {"--out", "done", "--only", "Cond11,Cond12"});
  // The arguments of a run and a part of the message it must give. A single number such as 0.1
  // reads as an interval with equal ends, hence "empty or reversed". The "other settings" rows
  // resume "done" with a changed choice of statements, --every-statement, another grid or another
  // window.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--damping", "0.12:0.08", "--out", "new"}, "empty or reversed"},
      {{"--forcing", "1:1", "--out", "new"}, "empty or reversed"},
      {{"--damping", "0.08-0.12", "--out", "new"}, "is not a number or an interval LO:HI"},
      {{"--damping", "1/10:0.12", "--out", "new"}, "is not a number or an interval LO:HI"},
      {{"--damping", "0.1", "--out", "new"}, "empty or reversed"},
      {{"--only", "Cond11,,Cond12", "--out", "new"}, "an empty statement name"},
      {{"--jobs", "010", "--out", "new"}, "--jobs"},
      {{"--out", "done/journal"}, "is a file, not a folder"},
      {{"--out", "done/journal", "--resume"}, "is a file, not a folder"},
      {{"--out", "--resume"}, "looks like an option"},
      {{"--grid", "0x8", "--out", "new"}, "--grid 0x8"},
      {{"--grid", "8", "--out", "new"}, "not NxM"},
      {{"--grid", "08x8", "--out", "new"}, "not NxM"},
      {{"--min-cell", "1/4", "--out", "new"}, "larger than the cells of the grid"},
      {{"--min-cell", "0", "--out", "new"}, "not a positive fraction"},
      {{"--min-cell", "1/1000000000", "--out", "new"}, "too small"},
      {{"--only", "Cond99", "--out", "new"}, "Cond99"},
      {{"--jobs", "-1", "--out", "new"}, "--jobs"},
      {done, "holds a scan already"},
      {With(kSmall, {"--out", "done"}), "holds a scan already"},
      {With(kSmall, {"--out", "done", "--resume", "--only", "Cond11"}), "other settings"},
      {With(kSmall, {"--out", "done", "--resume", "--only", "Cond11,Cond12", "--every-statement"}), "other settings"},
      {{"--grid", "4x2", "--min-cell", "1/16", "--only", "Cond11,Cond12", "--out", "done", "--resume"},
       "other settings"},
      {{"--damping", "0.08:0.13", "--grid", "4x4", "--min-cell", "1/16", "--only", "Cond11,Cond12", "--out", "done",
        "--resume"},
       "other settings"},
      {With(kSmall, {"--out", "other", "--resume"}), "no scan journal"},
      {With(kSmall, {"--out", "other"}), "not a scan folder"},
      {With(kSmall, {"--out", "new", "--resume"}), "no scan journal"},
      {With(kSmall, {"--out", "damaged", "--only", "Cond11,Cond12", "--resume"}), "damaged"},
      {With(kSmall, {"--out", "lost", "--only", "Cond11,Cond12", "--resume"}), "is missing"},
      {With(kSmall, {"--out", "forged", "--only", "Cond11,Cond12", "--resume"}), "bounds that are not the cell's"},
  };
  // Taken once, after the folders above are prepared. Since every case is compared with this same
  // state, damage done by one case also shows in those after it.
  const auto before = Snapshot(".");
  for (const auto& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    EXPECT_EQ(Run(c.args), kScanBadInput) << joined;
    EXPECT_NE(messages_.find(c.message), std::string::npos) << joined << "\n" << messages_;
    EXPECT_EQ(Snapshot("."), before) << joined;
    // A refused run must not leave even an empty output folder.
    EXPECT_FALSE(fs::exists("new")) << joined;
  }
}

// Settings are compared by value, not by spelling: 0.080 equals 0.08, and 0.0625 equals 1/16.
TEST_F(ScanProgram, SameSettingsInOtherWordsResume) {
  ASSERT_EQ(Run(With(kSmall, {"--out", "s"}), InterruptedAt(5, false)), kScanSignalBase + SIGINT);
  ClearInterrupt();
  EXPECT_EQ(Run({"--damping", "0.080:0.120", "--grid", "4x4", "--min-cell", "0.0625", "--out", "s", "--resume"}),
            kScanSomeNotProved)
      << messages_;
  // The journal's spellings stay, in the journal and in scan.json.
  const std::string json = Slurp("s/scan.json");
  EXPECT_NE(json.find("\"damping_text\": \"0.08:0.12\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"min_cell\": \"1/16\""), std::string::npos);
  EXPECT_EQ(Slurp("s/journal").find("0.080"), std::string::npos);
  EXPECT_NE(Slurp("s/region.json").find("\"damping\": \"0.08:0.12\""), std::string::npos);
}

// --resume alone: the window, grid, smallest cell and statements are the
// journal's; the scan ends as the scan run in one go.
TEST_F(ScanProgram, ResumeAloneTakesTheSettingsFromTheJournal) {
  // The window, grid, smallest cell and statements are all given here and none is repeated on the
  // resume, so a setting not restored from the journal would change the cells or the sentence and
  // break the comparison with "whole".
  const std::vector<std::string> scan = {"--damping", "0.09:0.11", "--grid", "2x3", "--min-cell", "1/8",
                                         "--only",    "Cond11,Cond12", "--every-statement"};
  ASSERT_EQ(Run(With(scan, {"--out", "whole"})), kScanSomeNotProved) << messages_;
  ASSERT_EQ(Run(With(scan, {"--out", "s"}), InterruptedAt(4, false)), kScanSignalBase + SIGINT);
  ClearInterrupt();
  ASSERT_EQ(Run({"--out", "s", "--resume"}), kScanSomeNotProved) << messages_;
  EXPECT_EQ(WithoutTimes(Slurp("s/scan.json")), WithoutTimes(Slurp("whole/scan.json")));
  EXPECT_EQ(scan_test::Certificates("s"), scan_test::Certificates("whole"));
  // The sentence names two statements, which shows that the resumed run took --only from the
  // journal as well.
  EXPECT_NE(messages_.find("Cond11 and Cond12 hold"), std::string::npos) << messages_;
}

}  // namespace
