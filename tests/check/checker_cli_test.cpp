// The command line: arguments, the result folder, the report and the exit status.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "certificate_builder.h"
#include "check/checker_cli.h"
#include "check/conditions.h"
#include "tests/support/scratch_dir.h"

namespace check {
namespace {

const PeriodMapFunction kMap = check_test::WideningMap(-0.45, -2.95);

class CheckerCli : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    // Comes after the base class set-up because the path is relative and resolves in the current
    // directory that set-up leaves. Result is the folder checked when no folder is given.
    std::filesystem::create_directory("Result");
  }
  int Run(const std::vector<std::string>& args) {
    // Both streams are emptied first, so out_ and err_ hold the text of the latest run and a
    // search cannot match an earlier report.
    out_.str("");
    err_.str("");
    return RunChecker(args, kMap, out_, err_);
  }
  static void Write(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // run opens it. Binary mode keeps line ends and NUL bytes as given, and an existing file is
    // overwritten.
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Valid12() { return check_test::ProverLikeCertificate(Statement::Cond12, 5).text; }
  std::ostringstream out_, err_;
};

TEST_F(CheckerCli, HelpAndBadArguments) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out_.str().find("Usage: pendulum_check"), std::string::npos);
  // Numbers are read strictly: 010 and 016 consist of digits but are refused for the leading zero,
  // and 99 is well formed but beyond the accepted split depth. Two folders, or one that does not
  // exist, are bad input as well.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--jobs"}, {"--jobs", "0"}, {"--jobs", "x"}, {"--jobs", "-3"}, {"--jobs", "010"},
                                             {"--ancestor-leaves", "016"},
                                             {"--split-depth", "99"}, {"--frobnicate"}, {"Result", "Other"},
                                             {"no-such-folder"}}) {
    EXPECT_EQ(Run(args), kExitBadInput) << args[0];
    EXPECT_FALSE(err_.str().empty()) << args[0];
  }
}

TEST_F(CheckerCli, ExplainListsTheLeavesThatWereSplit) {
  // The root as one leaf: the stand-in image of the whole box is too wide.
  Write("Result/Cond12.cert", check_test::Header("Cond12") + "leaf consequence\nend 1\n");
  // The name says Cond13 while the content is for Cond12.
  Write("Result/Cond13.cert", Valid12());  // misnamed: rejected, nothing to explain
  EXPECT_EQ(Run({"--explain"}), kExitRejected) << out_.str();
  // str() returns a copy, whose life this reference extends, so the text survives the later Run
  // that clears out_.
  const std::string& text = out_.str();
  const size_t leaf = text.find("\n  line 4 (");
  ASSERT_NE(leaf, std::string::npos) << text;
  EXPECT_NE(text.find("box angle [0x0p+0, 0x1.91eb851eb851fp+2] = [0, 6.2800000000000002]", leaf), std::string::npos)
      << text;
  EXPECT_NE(text.find("\n    image angle [", leaf), std::string::npos) << text;
  EXPECT_NE(text.find("may meet", leaf), std::string::npos) << text;
  // Position `leaf` is the newline and the two spaces start one further on; beginning at leaf + 2
  // steps past this entry, so a match would be a second one.
  EXPECT_EQ(text.find("  line ", leaf + 2), std::string::npos) << text;  // one leaf only
  EXPECT_EQ(Run({}), kExitRejected);
  EXPECT_EQ(out_.str().find("  line "), std::string::npos);  // nothing without --explain
}

TEST_F(CheckerCli, NoCertificatesIsBadInput) {
  Write("Result/Cond12_dat.txt", "CPU time (sec):0\n");
  // A folder with files but no certificate must not count as verified, since nothing was checked.
  EXPECT_EQ(Run({}), kExitBadInput);
  EXPECT_NE(err_.str().find("no certificates"), std::string::npos);
}

TEST_F(CheckerCli, VerifiesTheDefaultFolder) {
  Write("Result/Cond12.cert", Valid12());
  Write("Result/Cond12.cert.tmp", "partial");  // not a certificate name
  // Had the .tmp file been taken for a certificate, its text would be unreadable and the status
  // kExitBadInput. Statements without a certificate are listed in the report but do not change the
  // status.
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
  EXPECT_EQ(Run({"mixed", "--split-depth", "1"}), kExitBadInput);
  EXPECT_NE(out_.str().find("Cond4: unreadable at line 3"), std::string::npos) << out_.str();
}

TEST_F(CheckerCli, FileNameMustMatchTheStatement) {
  Write("Result/Cond11.cert", Valid12());
  // The certificate is valid for Cond12, but under the name of another statement it is rejected;
  // otherwise Cond11 would appear proven by it.
  EXPECT_EQ(Run({}), kExitRejected);
  EXPECT_NE(out_.str().find("proves Cond12"), std::string::npos) << out_.str();
  // Removed so that the next status comes from Cond14.cert alone. Cond14 is no known statement,
  // which makes that file unreadable rather than rejected.
  std::filesystem::remove("Result/Cond11.cert");
  Write("Result/Cond14.cert", Valid12());
  EXPECT_EQ(Run({}), kExitBadInput);
  EXPECT_NE(out_.str().find("Cond14: unreadable"), std::string::npos) << out_.str();
}

// The file is read in blocks, one line at a time: damage at its end or in
// an endless line is found there.
TEST_F(CheckerCli, DamagedFilesAreUnreadableAtTheirLine) {
  const std::string valid = Valid12();
  // The number of lines is also the 1-based number of the last one, the end line.
  const int last = static_cast<int>(check_test::Lines(valid).size());
  // Dropping one character removes just the final line end, and that alone makes the file
  // unreadable. The NUL replaces the last character before the line end; it is built with
  // std::string(1, '\0') because a "\0" literal would append nothing.
  const struct {
    const char* what;
    std::string text;
    int line;
  } cases[] = {
      {"cut inside its last line", valid.substr(0, valid.size() - 1), last},
      {"a NUL byte in the last line", valid.substr(0, valid.size() - 2) + std::string(1, '\0') + "\n", last},
      {"an endless second line", "pendulum-certificate 1\n" + std::string(200000, 'x'), 2},
  };
  for (const auto& c : cases) {
    Write("Result/Cond12.cert", c.text);
    EXPECT_EQ(Run({}), kExitBadInput) << c.what;
    EXPECT_NE(out_.str().find("Cond12: unreadable at line " + std::to_string(c.line) + ":"), std::string::npos)
        << c.what << ": " << out_.str();
  }
}

// The certificates of a folder are verified at once; the report keeps the
// statements' order whatever the threads (times and the thread count aside).
TEST_F(CheckerCli, TheReportOfAFolderDoesNotDependOnTheThreads) {
  // Written in another order than the one expected in the report, with two provable statements,
  // one rejected and one unreadable file, so the threads have different kinds of results to put in
  // order.
  Write("Result/Cond12.cert", Valid12());
  Write("Result/Cond22.cert", check_test::Header("Cond22") + "leaf consequence\nend 1\n");
  Write("Result/Cond4.cert", "pendulum-certificate 1\nstatement Cond4\n");
  Write("Result/Cond11.cert", check_test::ProverLikeCertificate(Statement::Cond11, 5).text);
  const auto report = [&](const std::string& jobs) {
    EXPECT_EQ(Run({"--jobs", jobs, "--split-depth", "1"}), kExitBadInput);
    // Cuts out a time with one decimal, such as "0.3 s", or a thread count, such as ", 8 threads",
    // where it ends a line. The line end is part of the match and is put back by the replacement,
    // so lines do not run together.
    const std::regex times("[0-9]+\\.[0-9] s\n|, [0-9]+ threads?\n");
    return std::regex_replace(out_.str(), times, "\n");
  };
  const std::string one = report("1");
  EXPECT_EQ(report("8"), one);
  EXPECT_LT(one.find("Cond11: "), one.find("Cond12: "));
  // Cond22 comes before Cond4, so the order is not that of the numbers in the names.
  EXPECT_LT(one.find("Cond22: rejected"), one.find("Cond4: unreadable"));
}

TEST_F(CheckerCli, VersionNamesTheCommitOfTheBuild) {
  EXPECT_EQ(Run({"--version"}), kExitVerified);
  const std::string& text = out_.str();
  // rfind with position 0 can match at the very start alone, which makes this a prefix test. The
  // prefix is 15 characters long, the offset used to cut out the commit below.
  ASSERT_EQ(text.rfind("pendulum_check ", 0), 0u) << text;
  // A commit (12 hexadecimal digits, or "unknown" outside git), then the compiler.
  const std::string commit = text.substr(15, text.find(' ', 15) - 15);
  // The length is tested too, because a shorter run of hexadecimal digits would pass the search
  // for foreign characters.
  const bool hex = commit.size() >= 12 && commit.substr(0, 12).find_first_not_of("0123456789abcdef") == std::string::npos;
  EXPECT_TRUE(hex || commit == "unknown") << text;
  // After the 12 digits nothing but "-dirty" may follow, so 0123456789ab and 0123456789ab-dirty
  // both pass.
  EXPECT_TRUE(commit.size() == 12 || commit == "unknown" || commit.substr(12) == "-dirty") << text;
  // The report of a check begins with it.
  Write("Result/Cond12.cert", Valid12());
  EXPECT_EQ(Run({}), kExitVerified);
  EXPECT_EQ(out_.str().rfind("pendulum_check " + commit + ": ", 0), 0u) << out_.str();
}

TEST_F(CheckerCli, ScanTakesNoBoxNoResultFolderAndNoExplain) {
  // The folder is tried before and after the option, so the refusal must not depend on the order
  // of the arguments. The message has to name --scan, which tells the conflict apart from a
  // complaint about a missing folder.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--scan", "s", "--damping", "0.1"}, {"--scan", "s", "--forcing", "0.99:1.01"}, {"--scan", "s", "Result"},
           {"Result", "--scan", "s"}, {"--scan", "s", "--explain"}}) {
    EXPECT_EQ(Run(args), kExitBadInput) << args[2];
    EXPECT_NE(err_.str().find("--scan"), std::string::npos) << err_.str();
  }
}

TEST_F(CheckerCli, ReportsTheProgramThatWroteACertificate) {
  const ParameterBox box{Bounds{0.0999, 0.1001}, Bounds{1.0, 1.0}};
  // Decides box by box: a condition leaf where the condition cannot hold, a consequence leaf with
  // both flags set from depth 5 on, and otherwise a cut across the wider side of the state box,
  // component 1 on a tie. A box 6.28 by 4 is cut in component 1, one 3.14 by 4 in component 2. The
  // parameter ranges are not cut, so each leaf covers the full damping interval.
  Write("Result/Cond12.cert", check_test::BuildCertificate3("Cond12", box, [](const check_test::Box4& b, int depth) {
                                const DoubleBox& s = b.state;
                                if (!ConditionMayHold(Statement::Cond12, ExactBoxOf(s.x_lo, s.x_hi, s.y_lo, s.y_hi))) {
                                  return check_test::Decision{Claim::Condition, 0};
                                }
                                if (depth >= 5) return check_test::Decision{Claim::Consequence, 0, true, true};
                                return check_test::Decision{std::nullopt, s.x_hi - s.x_lo >= s.y_hi - s.y_lo ? 1 : 2,
                                                            depth == 0};
                              }).text);
  EXPECT_EQ(Run({}), kExitVerified) << out_.str();
  // The printed range lies inside the one requested: 0.09990000000000001 is above 0.0999 and
  // 0.10009999999999999 below 0.1001. The report thus does not claim more than was checked;
  // printing the bounds rounded outward would break this.
  EXPECT_NE(out_.str().find("Cond12: verified for c in [0.09990000000000001, 0.10009999999999999], A in [1, 1]: "),
            std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("\n  written by: pendulum_proof test-builder\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("claimed on the affine image"), std::string::npos) << out_.str();
}

}  // namespace
}  // namespace check
