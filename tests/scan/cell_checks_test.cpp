// pendulum_scan --check with the stand-in prover and a stand-in checker
// (fake_checker.cpp, which verifies a certificate only for exactly the box it
// is asked about): every proved cell is checked once, in the journal; a
// rejected cell is reported and counts as not proved; --resume checks what an
// earlier run left unchecked; a missing checker is bad input.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "proof/interrupt.h"
#include "scan/cell_checks.h"
#include "scan/journal.h"
#include "scan/scan_program.h"
#include "tests/scan/fake_prover.h"
#include "tests/scan/scan_files.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;
using scan_test::Slurp;

namespace {

// A decimal that lies between two doubles is read as the lower one when rounding down and as the
// upper one when rounding up. Only an exact decimal gives the same double both ways.
TEST(ExactDecimal, ReadsBackAsTheDoubleItselfWhateverTheRounding) {
  // The values include doubles with no short exact decimal, a direct neighbour of 0.12, zero, a
  // negative number, a very large one and the smallest positive double.
  for (const double x : {0.1, 0.08, 1.04, 0.0, 1.0, -0.75, 1e300, std::nextafter(0.12, 1.0),
                         std::numeric_limits<double>::denorm_min()}) {
    const std::string text = ExactDecimal(x);
    SCOPED_TRACE(text);
    for (const mpfr_rnd_t direction : {MPFR_RNDD, MPFR_RNDU}) {
      mpfr_t value;
      // 53 bits is the precision of a double, so an exact decimal needs no rounding here. A higher
      // precision would let a decimal between two doubles look exact.
      mpfr_init2(value, 53);
      const int inexact = mpfr_strtofr(value, text.c_str(), nullptr, 10, direction);
      EXPECT_EQ(inexact, 0);  // the decimal is the double, not a value between two
      EXPECT_EQ(mpfr_get_d(value, MPFR_RNDN), x);
      // The checks above are non-fatal, so the value is freed even when one of them fails.
      mpfr_clear(value);
    }
  }
}

// Added to every command line, so a resumed scan is asked for the same grid and statements as the
// scan it continues.
const std::vector<std::string> kSmall = {"--grid", "4x4", "--min-cell", "1/16", "--only", "Cond11,Cond12"};

class ScanWithCheck : public ScratchDirTest {
 protected:
  // The environment belongs to the whole process, so a reject threshold set elsewhere is removed
  // before each test.
  void SetUp() override {
    ScratchDirTest::SetUp();
    setenv("PENDULUM_CHECK_EXE", FAKE_CHECKER_EXE, 1);
    unsetenv("PENDULUM_FAKE_CHECK_REJECT_BELOW");
  }
  void TearDown() override {
    unsetenv("PENDULUM_CHECK_EXE");
    unsetenv("PENDULUM_FAKE_CHECK_REJECT_BELOW");
    ClearInterrupt();
    ScratchDirTest::TearDown();
  }

  // Returns the exit status of the scan and keeps its messages. When the command line does not
  // parse, the parser's status is returned and messages_ stays as it was.
  int Run(std::vector<std::string> args) {
    args.insert(args.end(), kSmall.begin(), kSmall.end());
    std::vector<const char*> argv = {"pendulum_scan"};
    // argv points into the strings of args, so args must be complete before this loop: a later
    // insertion could move them.
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const ParsedScanCommandLine parsed = ParseScanCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    if (!parsed.run) return parsed.status;
    const CellProverSetup fake{[](const CellRequest& r) { return fake::ProveCell(r); }, true};
    const int status = RunScanProgram(parsed.options, fake, err, false);
    messages_ = err.str();
    return status;
  }

  // The check is non-fatal because a function that returns a value cannot use a fatal one; a
  // journal that fails to read is still reported with its reason.
  static JournalContents Journal(const std::string& folder) {
    JournalContents contents;
    std::string why;
    EXPECT_TRUE(ReadJournal(folder + "/journal", &contents, &why)) << why;
    return contents;
  }

  // Names make the proved cells comparable with the checked ones, which come from another kind of
  // record.
  static std::set<std::string> ProvedCells(const JournalContents& journal) {
    std::set<std::string> proved;
    for (const CellRecord& r : journal.cells) {
      if (r.proved) proved.insert(CellName(r.id));
    }
    return proved;
  }

  // A set hides a cell checked twice, so the tests also compare the number of check records.
  static std::set<std::string> CheckedCells(const JournalContents& journal, bool verified) {
    std::set<std::string> checked;
    for (const CheckRecord& c : journal.checks) {
      if (c.verified == verified) checked.insert(CellName(c.id));
    }
    return checked;
  }

  std::string messages_;
};

// The exit status says that some cells are not proved, so the equality of the two sets also shows
// that unproved cells are not checked.
TEST_F(ScanWithCheck, EveryProvedCellIsVerifiedOnceForItsOwnBox) {
  ASSERT_EQ(Run({"--out", "s", "--check", "--jobs", "4"}), kScanSomeNotProved) << messages_;
  const JournalContents journal = Journal("s");
  ASSERT_FALSE(ProvedCells(journal).empty());
  EXPECT_EQ(CheckedCells(journal, true), ProvedCells(journal));
  EXPECT_TRUE(CheckedCells(journal, false).empty());
  // With the sets equal, equal counts leave no room for a second check of the same cell, even with
  // four jobs.
  EXPECT_EQ(journal.checks.size(), ProvedCells(journal).size());
  EXPECT_NE(messages_.find("Independently verified"), std::string::npos) << messages_;
  EXPECT_NE(Slurp("s/scan.json").find("\"independently_verified\": true"), std::string::npos);
  EXPECT_NE(Slurp("s/checks/" + *ProvedCells(journal).begin() + ".txt").find("verified"), std::string::npos);
  EXPECT_FALSE(fs::exists("s/work"));
  // The same scan without --check is not independently verified.
  ASSERT_EQ(Run({"--out", "t"}), kScanSomeNotProved) << messages_;
  EXPECT_NE(messages_.find("Not independently verified"), std::string::npos) << messages_;
  EXPECT_NE(Slurp("t/scan.json").find("\"independently_verified\": false"), std::string::npos);
}

// The threshold has to split the proved cells: at least one rejected cell to report, and at least
// one verified cell for the theorem to rest on.
TEST_F(ScanWithCheck, ARejectedCellIsReportedAndCountsAsNotProved) {
  setenv("PENDULUM_FAKE_CHECK_REJECT_BELOW", "0.1", 1);
  ASSERT_EQ(Run({"--out", "s", "--check"}), kScanSomeNotProved) << messages_;
  const JournalContents journal = Journal("s");
  const std::set<std::string> rejected = CheckedCells(journal, false);
  ASSERT_FALSE(rejected.empty());
  ASSERT_FALSE(CheckedCells(journal, true).empty());
  EXPECT_NE(messages_.find("CHECK REJECTED: pendulum_check did not verify the certificates of cell " +
                           *rejected.begin()),
            std::string::npos)
      << messages_;
  const std::string json = Slurp("s/scan.json");
  EXPECT_NE(json.find("\"verdict\": \"check rejected\""), std::string::npos);
  // The theorem rests on the verified cells only: all of them lie at c >= 0.1.
  const std::size_t theorem = json.find("\"claim\": {\"damping\": \"[");
  ASSERT_NE(theorem, std::string::npos) << json;
  // The searched text is 23 characters long, so the number read is the lower end of the claim's
  // damping interval. The assertion before it keeps the offset from being added to npos.
  EXPECT_GE(std::strtod(json.c_str() + theorem + 23, nullptr), 0.1) << json.substr(theorem, 80);
  EXPECT_NE(json.find("\"independently_verified\": true"), std::string::npos);
}

// The first run leaves proved cells without any check record, and the resumed one must add exactly
// one for each of them.
TEST_F(ScanWithCheck, AResumedScanChecksWhatWasLeftUnchecked) {
  ASSERT_EQ(Run({"--out", "s"}), kScanSomeNotProved) << messages_;
  EXPECT_TRUE(Journal("s").checks.empty());
  ASSERT_EQ(Run({"--out", "s", "--resume", "--check"}), kScanSomeNotProved) << messages_;
  const JournalContents journal = Journal("s");
  EXPECT_EQ(CheckedCells(journal, true), ProvedCells(journal));
  EXPECT_EQ(journal.checks.size(), ProvedCells(journal).size());
  EXPECT_NE(messages_.find("Independently verified"), std::string::npos) << messages_;
  // Checked once: a further resume reads the checks from the journal.
  ASSERT_EQ(Run({"--out", "s", "--resume", "--check"}), kScanSomeNotProved) << messages_;
  // The count is compared with the journal as it was before this last run, so a repeated check
  // would show as an extra record.
  EXPECT_EQ(Journal("s").checks.size(), journal.checks.size());
  EXPECT_NE(messages_.find("Independently verified"), std::string::npos) << messages_;
}

TEST_F(ScanWithCheck, AMissingCheckerIsBadInputBeforeAnythingIsWritten) {
  setenv("PENDULUM_CHECK_EXE", "no-such-checker", 1);
  EXPECT_EQ(Run({"--out", "s", "--check"}), kScanBadInput);
  EXPECT_NE(messages_.find("PENDULUM_CHECK_EXE=no-such-checker is not an executable file"), std::string::npos)
      << messages_;
  // Not even the output folder exists, so a corrected command can use the same name without
  // --resume.
  EXPECT_FALSE(fs::exists("s"));
}

}  // namespace
