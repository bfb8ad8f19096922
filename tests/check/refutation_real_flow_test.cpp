// Refutation certificates through the pendulum_check program with its own
// validated flow map: a prover's refutation is verified, and one whose box or
// witness no longer holds is rejected.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/scratch_dir.h"

namespace {

// Written by pendulum_proof --damping 0.08:0.080625 --forcing 0.99:0.99125:
// a state on side BC of R whose images, for every parameter of the box, lie
// outside the region Cond23 requires.
const char kRefutation[] =
    "pendulum-refutation 1\n"
    "statement Cond23\n"
    "parameters 0x1.47ae147ae147ap-4 0x1.4a3d70a3d70a4p-4 0x1.fae147ae147aep-1 0x1.fb851eb851eb9p-1\n"
    "witness 0x1.ee6defc57dd6ap+1 0x1.ee6defc9c959ap+1 0x1.40941c7dcb431p+0 0x1.40941c8662491p+0\n"
    "end\n";
const char kBox[] = "--damping 0.08:0.080625 --forcing 0.99:0.99125";

class RefutationProgram : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    std::filesystem::create_directory("Result");
  }
  int Run(const std::string& options) {
    const std::string command =
        std::string(PENDULUM_CHECK_EXE) + " --jobs 2 " + options + " Result > report.txt 2>&1";
    const int status = std::system(command.c_str());
    report_ = ReadFile("report.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static void Write(const std::string& text) { std::ofstream("Result/Cond23.refutation", std::ios::binary) << text; }
  static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  }
  std::string report_;
};

TEST_F(RefutationProgram, VerifiesARealRefutation) {
  Write(kRefutation);
  EXPECT_EQ(Run(kBox), 0) << report_;
  EXPECT_NE(report_.find("Cond23.refutation: refutation verified"), std::string::npos) << report_;
}

TEST_F(RefutationProgram, RejectsOneThatNoLongerHolds) {
  // The same witness for a box reaching the default parameters, where every
  // statement is proved.
  Write(Replaced(kRefutation, "0x1.4a3d70a3d70a4p-4", "0x1.999999999999ap-4"));
  EXPECT_EQ(Run("--damping 0.08:0.1 --forcing 0.99:0.99125"), 1) << report_;
  EXPECT_NE(report_.find("refutation rejected"), std::string::npos) << report_;
  // Another box than the one asked for: not checked, with its own status.
  Write(kRefutation);
  EXPECT_EQ(Run("--damping 0.08:0.080626 --forcing 0.99:0.99125"), 3) << report_;
  EXPECT_NE(report_.find("not checked"), std::string::npos) << report_;
  // A witness off side BC of R.
  Write(Replaced(kRefutation, "0x1.ee6defc57dd6ap+1 0x1.ee6defc9c959ap+1", "0x1.fp+1 0x1.f1p+1"));
  EXPECT_EQ(Run(kBox), 1) << report_;
  // Damaged text.
  Write(Replaced(kRefutation, "end\n", "end"));
  EXPECT_EQ(Run(kBox), 2) << report_;
}

}  // namespace
