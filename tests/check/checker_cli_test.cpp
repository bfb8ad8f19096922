// The command line: arguments, the result folder, the report and the exit status.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "certificate_builder.h"
#include "check/checker_cli.h"
#include "tests/support/scratch_dir.h"

namespace check {
namespace {

// Runs the checker's command line in-process through RunChecker, with a synthetic period map
// passed in as kMap. The tests write small certificate files under relative paths, call Run with
// an argument list, then compare the returned status and the text caught in out_ and err_.
// Certificates that hold, claim too much, break off early or carry the wrong name lead to
// different statuses. Run empties both streams, so a report must be checked or copied before the
// next call.
const PeriodMapFunction kMap = check_test::WideningMap(-0.45, -2.95);

class CheckerCli : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    std::filesystem::create_directory("Result");
  }
  int Run(const std::vector<std::string>& args) {
    // Without this reset, a message left by an earlier case could satisfy the err_ check in the
    // bad-argument loop.
    out_.str("");
    err_.str("");
    return RunChecker(args, kMap, out_, err_);
  }
  static void Write(const std::string& path, const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before RunChecker reads it. Binary mode keeps each newline a single byte.
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Valid12() { return check_test::ProverLikeCertificate(Statement::Cond12, 5).text; }
  std::ostringstream out_, err_;
};

TEST_F(CheckerCli, HelpAndBadArguments) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out_.str().find("Usage: pendulum_check"), std::string::npos);
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--jobs"}, {"--jobs", "0"}, {"--jobs", "x"}, {"--jobs", "-3"},
                                             {"--split-depth", "99"}, {"--frobnicate"}, {"Result", "Other"},
                                             {"no-such-folder"}}) {
    EXPECT_EQ(Run(args), kExitBadInput) << args[0];
    EXPECT_FALSE(err_.str().empty()) << args[0];
  }
}

TEST_F(CheckerCli, ExplainListsTheLeavesThatWereSplit) {
  // The root as one leaf: the stand-in image of the whole box is too wide.
  Write("Result/Cond12.cert", check_test::Header("Cond12") + "leaf consequence\nend 1\n");
  Write("Result/Cond13.cert", Valid12());  // misnamed: rejected, nothing to explain
  EXPECT_EQ(Run({"--explain"}), kExitRejected) << out_.str();
  // The reference extends the life of the string that str() returns, so text stays valid when a
  // later Run empties out_.
  const std::string& text = out_.str();
  const size_t leaf = text.find("\n  line 4 (");
  ASSERT_NE(leaf, std::string::npos) << text;
  EXPECT_NE(text.find("box angle [0x0p+0, 0x1.91eb851eb851fp+2] = [0, 6.2800000000000002]", leaf), std::string::npos)
      << text;
  EXPECT_NE(text.find("\n    image angle [", leaf), std::string::npos) << text;
  EXPECT_NE(text.find("may meet", leaf), std::string::npos) << text;
  // leaf is the position of the newline, so the entry itself begins at leaf + 1. Searching from
  // leaf + 2 skips it and finds only a second entry.
  EXPECT_EQ(text.find("  line ", leaf + 2), std::string::npos) << text;  // one leaf only
  EXPECT_EQ(Run({}), kExitRejected);
  EXPECT_EQ(out_.str().find("  line "), std::string::npos);  // nothing without --explain
}

TEST_F(CheckerCli, NoCertificatesIsBadInput) {
  Write("Result/Cond12_dat.txt", "CPU time (sec):0\n");
  EXPECT_EQ(Run({}), kExitBadInput);
  EXPECT_NE(err_.str().find("no certificates"), std::string::npos);
}

TEST_F(CheckerCli, VerifiesTheDefaultFolder) {
  Write("Result/Cond12.cert", Valid12());
  Write("Result/Cond12.cert.tmp", "partial");  // not a certificate name
  // Statements without a certificate are listed in the report but do not change the status.
  EXPECT_EQ(Run({"--jobs", "2"}), kExitVerified) << out_.str();
  EXPECT_NE(out_.str().find("Cond12: verified"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("No certificate for: Cond11 Cond13"), std::string::npos) << out_.str();
}

TEST_F(CheckerCli, ExitStatusOfMixedFolders) {
  std::filesystem::create_directory("mixed");
  Write("mixed/Cond12.cert", Valid12());
  // A false claim: the root as one consequence leaf, too wide for the map
  // even after one further split.
  Write("mixed/Cond22.cert", check_test::Header("Cond22") + "leaf consequence\nend 1\n");
  EXPECT_EQ(Run({"mixed", "--split-depth", "1"}), kExitRejected) << out_.str();
  const std::string report = out_.str();
  EXPECT_NE(report.find("Cond12: verified"), std::string::npos) << report;
  EXPECT_NE(report.find("Cond22: rejected at line 4"), std::string::npos) << report;
  // The box in hexadecimal and in decimal.
  EXPECT_NE(report.find("angle [0x0p+0, 0x1.91eb851eb851fp+2] = [0, 6.2800000000000002]"), std::string::npos)
      << report;
  EXPECT_NE(report.find("1 verified, 1 rejected, 0 unreadable"), std::string::npos) << report;

  Write("mixed/Cond4.cert", "pendulum-certificate 1\nstatement Cond4\n");
  // The rejected Cond22 is still in the folder, so this shows that an unreadable file outranks a
  // rejected one in the status.
  EXPECT_EQ(Run({"mixed", "--split-depth", "1"}), kExitBadInput);
  EXPECT_NE(out_.str().find("Cond4: unreadable at line 3"), std::string::npos) << out_.str();
}

TEST_F(CheckerCli, FileNameMustMatchTheStatement) {
  Write("Result/Cond11.cert", Valid12());
  EXPECT_EQ(Run({}), kExitRejected);
  EXPECT_NE(out_.str().find("proves Cond12"), std::string::npos) << out_.str();
  std::filesystem::remove("Result/Cond11.cert");
  // The same text now fails differently: under Cond11 it was rejected for proving another
  // statement, while under Cond14 it counts as unreadable and gives bad input.
  Write("Result/Cond14.cert", Valid12());
  EXPECT_EQ(Run({}), kExitBadInput);
  EXPECT_NE(out_.str().find("Cond14: unreadable"), std::string::npos) << out_.str();
}

}  // namespace
}  // namespace check
