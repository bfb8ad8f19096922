// The program as a user runs it: no arguments, standard input at end of file,
// a Result folder in the working directory. Besides the verdict, every file
// must show what a correct run shows, without pinning figures that a tighter
// integrator would legitimately change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/proof/certificate_reader.h"
#include "tests/proof/proof_fixture.h"

namespace {

struct Expectation {
  const char* name;
  long typical_boxes;  // examined boxes of a run with the present integrator
};

// A band wide enough for a better (or somewhat worse) integrator, narrow
// enough that a driver settling boxes it should cut, or cutting boxes it
// should settle, falls outside it.
bool Plausible(long examined, long typical) {
  return examined >= std::max(3L, typical / 20) && examined <= typical * 5;
}


double Area(const SearchingArea& box) { return (box(1).sup - box(1).inf) * (box(2).sup - box(2).inf); }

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
  const std::string errors = ReadFile("errors.log");
  EXPECT_EQ(errors.find_first_of("\r\033"), std::string::npos) << "terminal control on a non-terminal";
  const std::string summary = ReadFile("Result/summary.json");
  EXPECT_NE(summary.find("\"all_proved\": true"), std::string::npos);

  const Expectation statements[] = {{"Cond11", 45},   {"Cond12", 377},   {"Cond13", 71},  {"Cond21", 43},
                                    {"Cond22", 553},  {"Cond23", 117},   {"Cond31", 2827}, {"Cond32", 32965},
                                    {"Cond33", 6809}, {"Cond4", 1505}};
  const std::regex statistics("CPU time \\(sec\\):[0-9]+\nNumber of interval:([0-9]+)\nMaxdepth:([0-9]+)\n\n");
  std::uintmax_t certificate_bytes = 0;
  for (const Expectation& s : statements) {
    SCOPED_TRACE(s.name);
    const std::string base = std::string("Result/") + s.name;
    std::smatch m;
    const std::string text = ReadFile(base + "_dat.txt");
    ASSERT_TRUE(std::regex_match(text, m, statistics)) << text;
    const long examined = std::stol(m[1]);
    const std::size_t max_stack = std::stoul(m[2]);
    EXPECT_TRUE(Plausible(examined, s.typical_boxes)) << examined << " boxes";
    EXPECT_TRUE(std::regex_search(errors, std::regex("\n" + std::string(s.name) + " +proved +" +
                                                     std::to_string(examined) + " +" + std::to_string(max_stack))));
    EXPECT_NE(summary.find("\"name\": \"" + std::string(s.name) + "\", \"group\": " + std::string(1, s.name[4]) +
                           ", \"verdict\": \"proved\", \"examined\": " + std::to_string(examined)),
              std::string::npos);

    // Every examined box is either cut into two or settled and drawn once.
    const std::vector<std::string> settled = Drawn(base + "1.ps", kStripFigures);
    EXPECT_EQ(static_cast<std::size_t>(examined), 2 * settled.size() - 1);
    const std::vector<std::string> condition_boxes = Drawn(base + "2.ps", kStripFigures);
    const std::size_t images = Drawn(base + "3.ps", kStripAndTurnsFigures).size();
    EXPECT_EQ(condition_boxes.size(), images);
    EXPECT_EQ(Drawn(base + "3_10.ps", kStripAndTurnsFigures).size(), images / 10 + (images % 10 >= 2 ? 1 : 0));

    // The certificate's tree: its leaves are the boxes of drawing 1 in order
    // and tile the starting box (each cut lies strictly inside its box, which
    // the reader checks, and the areas add up); its consequence leaves are the
    // boxes of drawing 2; its stack is the statistics file's.
    const std::string cert_text = ReadFile(base + ".cert");
    certificate_bytes += cert_text.size();
    const ReadCertificate cert = ParseCertificate(cert_text);
    ASSERT_EQ(cert.error, "");
    EXPECT_EQ(cert.statement, s.name);
    ASSERT_EQ(cert.nodes.size(), static_cast<std::size_t>(examined));
    std::vector<std::string> leaves, consequence_leaves;
    double leaf_area = 0.0;
    std::size_t cert_max_stack = 0;
    for (const CertificateNode& node : cert.nodes) {
      if (node.kind == "cut") {
        cert_max_stack = std::max(cert_max_stack, node.stack_after);
        continue;
      }
      leaves.push_back(BoxLine(node.box));
      leaf_area += Area(node.box);
      if (node.kind == "consequence") consequence_leaves.push_back(BoxLine(node.box));
    }
    EXPECT_EQ(leaves, settled);
    EXPECT_EQ(consequence_leaves, condition_boxes);
    EXPECT_EQ(cert_max_stack, max_stack);
    const double root_area = Area(cert.nodes.front().box);
    EXPECT_NEAR(leaf_area, root_area, 1e-12 * root_area);
  }
  EXPECT_LE(certificate_bytes, 10u * 1000 * 1000) << "the ten certificates";
}

}  // namespace
