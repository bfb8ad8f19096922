// The records a certificate holds for each kind of examined box: a state
// root writes version 1 without flags or program line; a root with
// parameters writes version 3, marks what the prover mapped and names the
// program in printable text.
#include "proof/certificate_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

SearchingArea Root(int dimension) {
  INTERVAL_VECTOR b(dimension);
  for (int i = 1; i <= dimension; ++i) b(i) = INTERVAL(0.0, 1.0);
  return SearchingArea(b);
}

ExaminedBox Examined(BoxVerdict verdict, bool mapped, int cut_component = 0, double cut_value = 0.0) {
  ExaminedBox e;
  e.verdict = verdict;
  e.mapped = mapped;
  e.cut_component = cut_component;
  e.cut_value = cut_value;
  return e;
}

// The records after the root line, end line included.
std::string Records(const std::string& text) { return text.substr(text.find('\n', text.find("\nroot ") + 1) + 1); }

TEST(CertificateWriter, WritesEachVerdictWithItsFlagInVersionThreeOnly) {
  const std::vector<ExaminedBox> boxes = {
      Examined(BoxVerdict::kCut, true, 3, 0.5),      Examined(BoxVerdict::kCut, false, 1, 0.25),
      Examined(BoxVerdict::kConsequenceHolds, true), Examined(BoxVerdict::kConsequenceHolds, false),
      Examined(BoxVerdict::kAffineHolds, true),      Examined(BoxVerdict::kAffineHolds, false),
      Examined(BoxVerdict::kConditionFails, true),   Examined(BoxVerdict::kFailed, true),
  };
  struct Case {
    int dimension;
    const char* header;
    const char* records;
  } cases[] = {
      {4, "pendulum-certificate 3\nprogram ",
       "cut 3 0x1p-1 mapped\ncut 1 0x1p-2\nleaf consequence mapped\nleaf consequence\nleaf affine mapped\n"
       "leaf affine\nleaf condition\nend 7\n"},
      {2, "pendulum-certificate 1\nstatement S\nroot ",
       "cut 3 0x1p-1\ncut 1 0x1p-2\nleaf consequence\nleaf consequence\nleaf affine\nleaf affine\n"
       "leaf condition\nend 7\n"},
  };
  for (const Case& c : cases) {
    CertificateWriter writer("S", Root(c.dimension));
    for (const ExaminedBox& e : boxes) writer.Add(e);
    const std::string text = writer.Text();
    EXPECT_EQ(text.rfind(c.header, 0), 0u) << text;
    EXPECT_EQ(Records(text), c.records) << text;
  }
}

// The program line is printable ASCII without leading or trailing space and
// at most 200 characters after "program ", whatever the name holds.
TEST(CertificateWriter, TheProgramLineIsPrintableAndBounded) {
  const char* saved = CertificateProgram;
  const std::string long_name(300, 'x');
  for (const std::string& name : {std::string("pendulum_proof"), std::string("  tab\there\xc3\xa9"), long_name}) {
    CertificateProgram = name.c_str();
    const std::string line = ProgramLine();
    ASSERT_EQ(line.rfind("program ", 0), 0u);
    ASSERT_EQ(line.back(), '\n');
    const std::string text = line.substr(8, line.size() - 9);
    EXPECT_FALSE(text.empty());
    EXPECT_LE(text.size(), 200u);
    EXPECT_NE(text.front(), ' ');
    EXPECT_NE(text.back(), ' ');
    for (const char ch : text) EXPECT_TRUE(ch >= 0x20 && ch <= 0x7e) << name;
  }
  CertificateProgram = saved;
  EXPECT_EQ(ProgramLine().rfind("program pendulum_proof ", 0), 0u);
}

}  // namespace
