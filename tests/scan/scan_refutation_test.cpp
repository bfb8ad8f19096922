// Scans whose cells end as proved, refuted, undecided or split (a stand-in
// prover that refutes), journals of the previous version, every statement
// tried, the summary's lists and the estimate.
#include <gtest/gtest.h>

#include <regex>

#include "scan/exact_number.h"
#include "scan/scan_estimate.h"
#include "tests/scan/scan_files.h"
#include "tests/scan/scan_program_fixture.h"

namespace fs = std::filesystem;
using scan_test::Gunzip;
using scan_test::InterruptedAt;
using scan_test::JournalCells;
using scan_test::kSmall;
using scan_test::Refuting;
using scan_test::Slurp;
using scan_test::Snapshot;
using scan_test::WithoutTimes;

namespace {

using ScanRefutation = scan_test::ScanProgramTest;

ScanGeometry Geometry(const char* damping, const char* forcing) {
  mpq_class c_lo, c_hi, a_lo, a_hi;
  ReadExactRange(damping, &c_lo, &c_hi);
  ReadExactRange(forcing, &a_lo, &a_hi);
  return ScanGeometry({c_lo, c_hi}, {a_lo, a_hi}, 4, 4, 2);
}

ScanGeometry SmallGeometry() { return Geometry("0.08:0.12", "0.96:1.04"); }

// A window twice as wide as kSmall's: the stand-in refutes cells of every level.
const std::vector<std::string> kWide = {"--damping", "0.06:0.14", "--forcing", "0.92:1.08", "--grid", "4x4",
                                        "--min-cell", "1/16"};

// The rows of cells.csv by cell name, each split at its commas.
std::map<std::string, std::vector<std::string>> CsvRows(const std::string& path, std::vector<std::string>* header) {
  std::istringstream csv(Slurp(path));
  std::map<std::string, std::vector<std::string>> rows;
  std::string line;
  bool first = true;
  while (std::getline(csv, line)) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = line.find(',', start);
      fields.push_back(line.substr(start, comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    if (first) {
      *header = fields;
      first = false;
    } else {
      rows[fields[0]] = fields;
    }
  }
  return rows;
}

std::string Field(const std::vector<std::string>& header, const std::vector<std::string>& row, const std::string& name) {
  const auto at = std::find(header.begin(), header.end(), name);
  EXPECT_NE(at, header.end()) << name;
  return at == header.end() ? "" : row[static_cast<std::size_t>(at - header.begin())];
}

TEST_F(ScanRefutation, ARefutedCellIsNotSplitAndItsWitnessIsKept) {
  ASSERT_EQ(Run(With(kWide, {"--out", "s"}), Refuting()), kScanSomeNotProved) << messages_;
  const ScanGeometry g = Geometry("0.06:0.14", "0.92:1.08");
  const std::vector<CellRecord> cells = JournalCells("s");
  std::set<std::string> refuted_names;
  std::set<int> refuted_levels;
  std::vector<int> cover(16 * 16, 0);
  long refuted = 0;
  for (const CellRecord& r : cells) {
    const fs::path folder = fs::path("s/cells") / CellName(r.id);
    if (r.refuted.empty()) {
      EXPECT_EQ(fs::exists(folder), r.proved) << CellName(r.id);
    } else {
      ++refuted;
      refuted_names.insert(r.refuted);
      refuted_levels.insert(r.id.level);
      EXPECT_FALSE(r.proved);
      ASSERT_EQ(r.witness.size(), 2u);
      EXPECT_EQ(r.witness[0].lo, 0.5);
      EXPECT_EQ(r.witness[1].hi, 0.2578125);
      const std::string text = Gunzip(Slurp(folder / (r.refuted + ".refutation.gz")));
      EXPECT_NE(text.find("statement " + r.refuted + "\nparameters " + fake::Hex(r.damping.lo)), std::string::npos)
          << CellName(r.id) << ": " << text;
      EXPECT_FALSE(fs::exists(folder / (r.refuted + ".cert.gz")));
    }
    if (!r.Decided() && g.CanSplit(r.id)) continue;  // split: its halves are in the journal
    for (long i = g.FineFirst(r.id.i, r.id.level); i < g.FineEnd(r.id.i, r.id.level); ++i) {
      for (long j = g.FineFirst(r.id.j, r.id.level); j < g.FineEnd(r.id.j, r.id.level); ++j) ++cover[i * 16 + j];
    }
  }
  // Proved, refuted and undecided cells tile the window: no refuted cell was split.
  for (int k = 0; k < 256; ++k) EXPECT_EQ(cover[k], 1) << k;
  EXPECT_EQ(refuted_names, (std::set<std::string>{"Cond11"}));
  EXPECT_EQ(refuted_levels, (std::set<int>{0, 1, 2}));  // refuted cells that could have been split, too

  const std::string json = Slurp("s/scan.json");
  EXPECT_NE(json.find("\"cells_refuted\": " + std::to_string(refuted) + ","), std::string::npos);
  EXPECT_NE(json.find("\"refuted\": {\"statement\": \"Cond11\", \"witness\": [{\"hex\": [\"0x1p-1\", \"0x1.08p-1\"]"),
            std::string::npos);
  EXPECT_NE(json.find("\"verdict\": \"refuted\""), std::string::npos);

  std::vector<std::string> header;
  const auto rows = CsvRows("s/cells.csv", &header);
  for (const CellRecord& r : cells) {
    const std::vector<std::string>& row = rows.at(CellName(r.id));
    EXPECT_EQ(Field(header, row, "refuted"), r.refuted);
    EXPECT_EQ(Field(header, row, "witness_velocity_hi_hex"), r.refuted.empty() ? "" : "0x1.08p-2");
    if (!r.refuted.empty()) {
      EXPECT_EQ(Field(header, row, r.refuted), "refuted");
    }
  }

  // The summary: the three shares, adding up to the window, and the refuted region's sentence.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(messages_, m,
                                std::regex("Area: ([0-9.]+)% proved, ([0-9.]+)% refuted, ([0-9.]+)% undecided\\.")))
      << messages_;
  EXPECT_NEAR(std::stod(m[1]) + std::stod(m[2]) + std::stod(m[3]), 100.0, 0.11);
  EXPECT_GT(std::stod(m[2]), 0.0);
  EXPECT_NE(messages_.find("Cond11 is false for every c in [0.06, "), std::string::npos) << messages_;
  EXPECT_NE(messages_.find("refuted (Cond11 is false)"), std::string::npos);
  EXPECT_NE(messages_.find("    its witness: angle [0.5, 0.515625], velocity [0.25, 0.2578125]"), std::string::npos);
}

// The refuted region's sentence names the statements of the cells its
// rectangle meets: here the whole window is refuted by one statement.
TEST_F(ScanRefutation, WithoutRefutationEveryCellThatIsNotProvedIsSplit) {
  ASSERT_EQ(Run(With(kSmall, {"--out", "with"}), Refuting()), kScanSomeNotProved) << messages_;
  ASSERT_EQ(Run(With(kSmall, {"--out", "without", "--no-refute"}), Refuting()), kScanSomeNotProved) << messages_;
  const std::vector<CellRecord> with = JournalCells("with"), without = JournalCells("without");
  long refuted = 0;
  for (const CellRecord& r : with) refuted += !r.refuted.empty();
  ASSERT_GT(refuted, 0);
  for (const CellRecord& r : without) EXPECT_TRUE(r.refuted.empty()) << CellName(r.id);
}

TEST_F(ScanRefutation, TheRefutedSentenceNamesTheRectangleAndItsStatement) {
  ASSERT_EQ(Run({"--damping", "0.13:0.14", "--forcing", "1.1:1.2", "--grid", "2x2", "--min-cell", "1/2", "--out",
                 "s"},
                Refuting()),
            kScanSomeNotProved)
      << messages_;
  EXPECT_NE(messages_.find("Cond11 is false for every c in [0.13, 0.14] and A in [1.1, 1.2]."), std::string::npos)
      << messages_;
  EXPECT_NE(messages_.find("No cell was proved"), std::string::npos);
  EXPECT_NE(Slurp("s/scan.json").find("\"claim\": {\"damping\": \"[0.13, 0.14]\""), std::string::npos);
}

TEST_F(ScanRefutation, RefutedCellsThatCouldBeSplitStillMakeTheScanNotAllProved) {
  // Every starting cell refuted while a smaller cell would be allowed: none
  // is split, and the scan does not end as if every cell were proved.
  ASSERT_EQ(Run({"--damping", "0.13:0.14", "--forcing", "1.1:1.2", "--grid", "2x2", "--min-cell", "1/4", "--out",
                 "s"},
                Refuting()),
            kScanSomeNotProved)
      << messages_;
  const std::vector<CellRecord> cells = JournalCells("s");
  ASSERT_EQ(cells.size(), 4u);
  for (const CellRecord& r : cells) EXPECT_EQ(r.refuted, "Cond11") << CellName(r.id);
}

TEST_F(ScanRefutation, AnInterruptedRefutingScanResumesToTheSameResult) {
  ASSERT_EQ(Run(With(kSmall, {"--out", "whole"}), Refuting()), kScanSomeNotProved);
  for (const int n : {3, 30}) {
    SCOPED_TRACE(n);
    const std::string out = "part" + std::to_string(n);
    ASSERT_EQ(Run(With(kSmall, {"--out", out}), InterruptedAt(n, false, true)), kScanSignalBase + SIGINT);
    ClearInterrupt();
    ASSERT_EQ(Run({"--out", out, "--resume"}, Refuting()), kScanSomeNotProved) << messages_;
    EXPECT_EQ(WithoutTimes(Slurp(out + "/scan.json")), WithoutTimes(Slurp("whole/scan.json")));
    EXPECT_EQ(scan_test::Certificates(out), scan_test::Certificates("whole"));
  }
}

TEST_F(ScanRefutation, ARefutedCellWithoutItsRefutationIsNotResumed) {
  ASSERT_EQ(Run(With(kSmall, {"--out", "s"}), Refuting()), kScanSomeNotProved);
  for (const CellRecord& r : JournalCells("s")) {
    if (r.refuted.empty()) continue;
    fs::remove("s/cells/" + CellName(r.id) + "/" + r.refuted + ".refutation.gz");
    break;
  }
  const auto before = Snapshot(".");
  EXPECT_EQ(Run({"--out", "s", "--resume"}, Refuting()), kScanBadInput);
  EXPECT_NE(messages_.find("is refuted but"), std::string::npos) << messages_;
  EXPECT_EQ(Snapshot("."), before);
}

// A journal the previous version wrote (header version 1, no every-statement
// field) resumes to the result of a scan run in one go, and its header is
// rewritten in this version with its cell lines unchanged.
TEST_F(ScanRefutation, AJournalOfThePreviousVersionResumes) {
  ASSERT_EQ(Run(With(kSmall, {"--out", "whole", "--only", "Cond11,Cond12"})), kScanSomeNotProved);
  ASSERT_EQ(Run(With(kSmall, {"--out", "old", "--only", "Cond11,Cond12"}), InterruptedAt(9, false)),
            kScanSignalBase + SIGINT);
  ClearInterrupt();
  const std::string journal = Slurp("old/journal");
  const std::string cells = journal.substr(journal.find('\n') + 1);
  const std::string old_header = WithJournalCrc(
      "pendulum-scan-journal 1 damping 0.08:0.12 forcing 0.96:1.04 grid 4x4 min-cell 1/16 only Cond11,Cond12");
  std::ofstream("old/journal", std::ios::binary) << old_header + cells;
  ASSERT_EQ(Run({"--out", "old", "--resume"}), kScanSomeNotProved) << messages_;
  EXPECT_EQ(WithoutTimes(Slurp("old/scan.json")), WithoutTimes(Slurp("whole/scan.json")));
  EXPECT_EQ(scan_test::Certificates("old"), scan_test::Certificates("whole"));
  const std::string resumed = Slurp("old/journal");
  EXPECT_EQ(resumed.rfind(journal.substr(0, journal.find('\n') + 1) + cells, 0), 0u) << resumed.substr(0, 300);
}

// With --every-statement every chosen statement is tried in every cell: the
// per-statement columns hold a verdict where the first failure skipped them.
TEST_F(ScanRefutation, EveryStatementFillsThePerStatementColumns) {
  auto requests = std::make_shared<std::vector<bool>>();
  auto mutex = std::make_shared<std::mutex>();
  const CellProverSetup recording{[requests, mutex](const CellRequest& r) {
                                    std::lock_guard<std::mutex> lock(*mutex);
                                    requests->push_back(r.stop_at_failure);
                                    return fake::ProveCell(r);
                                  },
                                  true};
  const std::vector<std::string> scan = With(kSmall, {"--only", "Cond11,Cond12"});
  ASSERT_EQ(Run(With(scan, {"--out", "first"})), kScanSomeNotProved);
  ASSERT_EQ(Run(With(scan, {"--out", "every", "--every-statement"}), recording), kScanSomeNotProved) << messages_;
  EXPECT_FALSE(requests->empty());
  for (const bool stop : *requests) EXPECT_FALSE(stop);
  std::vector<std::string> header_first, header_every;
  const auto first = CsvRows("first/cells.csv", &header_first), every = CsvRows("every/cells.csv", &header_every);
  ASSERT_EQ(first.size(), every.size());  // the same cells: the verdicts do not change
  long skipped_first = 0, skipped_every = 0;
  for (const auto& entry : first) {
    EXPECT_EQ(Field(header_first, entry.second, "verdict"), Field(header_every, every.at(entry.first), "verdict"));
    skipped_first += Field(header_first, entry.second, "Cond12") == "skipped";
    skipped_every += Field(header_every, every.at(entry.first), "Cond12") == "skipped";
  }
  EXPECT_GT(skipped_first, 0);
  EXPECT_EQ(skipped_every, 0);
  // Each statement proved in a cell has its certificate, whatever the cell's
  // verdict; without --every-statement only proved cells keep any.
  long kept_in_undecided = 0;
  for (const auto& entry : every) {
    for (const char* name : {"Cond11", "Cond12"}) {
      const bool proved = Field(header_every, entry.second, name) == "proved";
      const fs::path cert = fs::path("every/cells") / entry.first / (std::string(name) + ".cert.gz");
      EXPECT_EQ(fs::exists(cert), proved) << cert;
      kept_in_undecided += proved && Field(header_every, entry.second, "verdict") != "proved";
      EXPECT_EQ(fs::exists(fs::path("first/cells") / entry.first),
                Field(header_first, first.at(entry.first), "verdict") == "proved");
    }
  }
  EXPECT_GT(kept_in_undecided, 0);
  EXPECT_NE(Slurp("every/scan.json").find("\"every_statement\": true"), std::string::npos);
  EXPECT_NE(Slurp("every/journal").find(" every-statement yes crc "), std::string::npos);
}

TEST_F(ScanRefutation, TheSummaryListsTenCellsAndCountsTheRest) {
  ASSERT_EQ(Run(With(kSmall, {"--out", "s"})), kScanSomeNotProved);
  long undecided = 0;
  for (const CellRecord& r : JournalCells("s")) undecided += !r.Decided() && r.id.level == 2;
  ASSERT_GT(undecided, 10);
  const std::string list = messages_.substr(messages_.find("Undecided:\n"));
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n') >= 21, true);
  EXPECT_NE(list.find("  ... and " + std::to_string(undecided - 10) + " more (see cells.csv)\n"), std::string::npos)
      << list;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(list, m, std::regex("^Undecided:\n((  cell .*\n    its open box: .*\n){10})  \\.\\.\\. ")))
      << list;
}

// The estimate writes nothing into --out; from sample cells it knows the
// starting grid, from a journal the cells of an earlier scan.
TEST_F(ScanRefutation, TheEstimateWritesNothing) {
  const auto empty = Snapshot(".");
  std::ostringstream out, err;
  const char* argv[] = {"pendulum_scan", "--grid", "4x4", "--min-cell", "1/16", "--estimate", "--out", "e"};
  ParsedScanCommandLine parsed = ParseScanCommandLine(8, argv, out, err);
  ASSERT_TRUE(parsed.run);
  EXPECT_EQ(RunScanProgram(parsed.options, scan_test::Fake(), out, err, false), 0) << err.str();
  EXPECT_NE(out.str().find("Estimate: 16 starting cells, 336 at most"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("From sample cells of the starting grid: 4 cells"), std::string::npos) << out.str();
  EXPECT_EQ(Snapshot("."), empty);

  ASSERT_EQ(Run(With(kSmall, {"--out", "s"})), kScanSomeNotProved);
  const auto scanned = Snapshot(".");
  std::ostringstream out2;
  parsed.options.out = "s";
  EXPECT_EQ(RunScanProgram(parsed.options, scan_test::Fake(), out2, err, false), 0) << err.str();
  EXPECT_NE(out2.str().find("From the journal in s: "), std::string::npos) << out2.str();
  EXPECT_EQ(Snapshot("."), scanned);
}

// The model on a 4x4 grid down to level 2 (16 + 64 + 256 cells at most):
// decided cells cost in proportion to their area, the others per cell.
TEST(ScanEstimate, CellsAndTimeFollowTheShareOfSplitCells) {
  const ScanGeometry g = SmallGeometry();
  const struct {
    int decided, split;
    double cells, decided_area;  // expected cells; the window's share decided on all levels
  } cases[] = {{4, 0, 16, 1}, {0, 4, 336, 0}, {2, 2, 16 * (1 + 2 + 4), 0.5 + 0.25 + 0.125},
               {6, 2, 16 * (1 + 1 + 1), 1 - 0.25 * 0.25 * 0.25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.split) + " of " + std::to_string(c.decided + c.split) + " split");
    EstimateInput input;
    CellRecord r;
    r.proved = true;
    r.wall_seconds = 2;
    for (int k = 0; k < c.decided; ++k) AddMeasuredCell(&input, r, false);
    r.proved = false;
    r.wall_seconds = 0.5;
    for (int k = 0; k < c.split; ++k) AddMeasuredCell(&input, r, true);
    const ScanEstimate e = Estimate(g, input, 4);
    EXPECT_EQ(e.max_cells, 336);
    EXPECT_DOUBLE_EQ(e.expected_cells, c.cells);
    EXPECT_DOUBLE_EQ(e.decided_seconds, 2 * 16 * c.decided_area);
    const double share = static_cast<double>(c.split) / (c.decided + c.split);
    EXPECT_DOUBLE_EQ(e.undecided_seconds, 0.5 * c.cells * share);
    EXPECT_DOUBLE_EQ(e.expected_seconds, (e.decided_seconds + e.undecided_seconds) / 4);
  }
  // A decided cell of level 1 stands for a starting cell of four times its time.
  EstimateInput input;
  CellRecord r;
  r.proved = true;
  r.id.level = 1;
  r.wall_seconds = 0.5;
  AddMeasuredCell(&input, r, false);
  EXPECT_DOUBLE_EQ(Estimate(g, input, 1).decided_seconds, 2 * 16);
}

}  // namespace
