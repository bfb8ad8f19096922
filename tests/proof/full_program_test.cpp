// The program as a user runs it: no arguments, standard input at end of file,
// a Result folder in the working directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "tests/proof/proof_fixture.h"

namespace {

class FullProgramTest : public ProofFilesTest {};

TEST_F(FullProgramTest, ProvesAllTenStatementsUnattended) {
  const std::string command = std::string(PENDULUM_PROOF_EXE) + " < /dev/null > console.log 2> errors.log";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // Apart from the solver's reports and its "Eroor" lines, the console holds
  // only the final verdict.
  std::vector<std::string> verdicts;
  for (const std::string& line : Lines("console.log")) {
    if (line.empty() || line.rfind(" *** ", 0) == 0 || line == "Eroor") continue;
    verdicts.push_back(line);
  }
  EXPECT_EQ(verdicts, std::vector<std::string>{"All conditions are SUCCESSFUL!"});
  EXPECT_EQ(ReadFile("errors.log").find("boxes examined"), std::string::npos) << "progress on a non-terminal";

  const std::regex statistics("CPU time \\(sec\\):[0-9]+\nNumber of interval:([0-9]+)\nMaxdepth:[0-9]+\n\n");
  for (const char* name : {"Cond11", "Cond12", "Cond13", "Cond21", "Cond22", "Cond23", "Cond31", "Cond32", "Cond33",
                           "Cond4"}) {
    SCOPED_TRACE(name);
    const std::string base = std::string("Result/") + name;
    std::smatch m;
    const std::string text = ReadFile(base + "_dat.txt");
    ASSERT_TRUE(std::regex_match(text, m, statistics)) << text;
    // Every examined box is either cut into two or settled and drawn once.
    const std::size_t settled = Drawn(base + "1.ps", kStripFigures).size();
    EXPECT_EQ(std::stoul(m[1]), 2 * settled - 1);
    const std::size_t images = Drawn(base + "3.ps", kStripAndTurnsFigures).size();
    EXPECT_EQ(Drawn(base + "2.ps", kStripFigures).size(), images);
    EXPECT_EQ(Drawn(base + "3_10.ps", kStripAndTurnsFigures).size(), images / 10 + (images % 10 >= 2 ? 1 : 0));
  }
}

}  // namespace
