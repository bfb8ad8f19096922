// The program with a parameter box on which a statement fails: the statement
// is reported refuted with its witness and certificate, or undecided.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/scratch_dir.h"

namespace {

// Runs the built program as a child process and keeps its exit code and both output streams. All
// paths are relative and the child inherits the working directory, so the files it writes are the
// ones the tests then look for.
class RefutationProgramTest : public ScratchDirTest {
 protected:
  // Standard input is /dev/null, so a read gets end of file at once instead of waiting. A shell
  // that did not exit normally has no exit code; it gives -1, which cannot pass for the expected
  // 1.
  int Run(const std::string& args) {
    const std::string command = std::string(PENDULUM_PROOF_EXE) + " --quiet --no-pause --jobs 2 --log log.txt " +
                                args + " --result-dir R < /dev/null > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    out_ = ReadFile("out.txt");
    err_ = ReadFile("err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string out_, err_;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Cond22 is proved on the same box, so the exit code 1 comes from Cond23 alone.
TEST_F(RefutationProgramTest, AFalseStatementIsReportedRefutedWithItsCertificate) {
  EXPECT_EQ(Run("--only Cond22,Cond23 --damping 0.08:0.080625 --forcing 0.99:0.99125"), 1) << err_;
  EXPECT_TRUE(Has(out_, "Cond23 is false for every c in [0.08, 0.080625], A in [0.99, 0.99125]: witness (["))
      << out_;
  EXPECT_TRUE(Has(out_, "2. condition is unsuccessful!")) << out_;
  EXPECT_TRUE(Has(err_, "Cond23     refuted")) << err_;
  EXPECT_TRUE(Has(err_, "Cond22     proved")) << err_;
  const std::string refutation = ReadFile("R/Cond23.refutation");
  // rfind with position 0 matches only at the start, so this is a prefix test that stops before
  // the witness's own numbers. The bounds are rounded outward: the double nearest 0.08 ends in
  // 47b, the lower bound written here in 47a.
  EXPECT_EQ(refutation.rfind("pendulum-refutation 1\nstatement Cond23\nparameters 0x1.47ae147ae147ap-4 "
                             "0x1.4a3d70a3d70a4p-4 0x1.fae147ae147aep-1 0x1.fb851eb851eb9p-1\nwitness ",
                             0),
            0u)
      << refutation;
  EXPECT_FALSE(std::filesystem::exists("R/Cond23.cert"));
  EXPECT_FALSE(std::filesystem::exists("R/Cond22.refutation"));
  const std::string summary = ReadFile("R/summary.json");
  EXPECT_TRUE(Has(summary, "\"verdict\": \"failed\"")) << summary;
  EXPECT_TRUE(Has(summary, "\"refutation\": \"refuted\", \"witness\": {\"angle\": {\"lo\": ")) << summary;
}

TEST_F(RefutationProgramTest, AStatementFailingOnPartOfTheBoxIsUndecided) {
  // Cond13 fails only near the corner c = 0.12, A = 1.03 of this box.
  EXPECT_EQ(Run("--only Cond13 --damping 0.115:0.12 --forcing 1.02:1.03"), 1) << err_;
  EXPECT_TRUE(Has(out_, "Cond13 is undecided for c in [")) << out_;
  EXPECT_TRUE(Has(err_, "Cond13     undecided")) << err_;
  // The closing brace right after the value shows that no witness follows an undecided result.
  EXPECT_TRUE(Has(ReadFile("R/summary.json"), "\"refutation\": \"undecided\"}"));
  EXPECT_FALSE(std::filesystem::exists("R/Cond13.refutation"));
}

}  // namespace
