// One grammar for the prover and the scan: the same option values are
// accepted or refused alike by both command lines, with the same message.
#include <gtest/gtest.h>

#include <sstream>

#include "proof/command_line.h"
#include "proof/option_grammar.h"
#include "scan/scan_command_line.h"

namespace {

// The part of a parser's result that both programs share, so that one loop can check either. The
// status matters when run is false, and err holds what was written to the error stream.
struct Parsed {
  bool run;
  int status;
  std::string err;
};

// The pointers in argv borrow from words, which outlives the call. No null pointer ends the array,
// so the parser has to go by the count.
Parsed Prover(const std::vector<std::string>& words) {
  std::vector<const char*> argv = {"pendulum_proof"};
  for (const std::string& w : words) argv.push_back(w.c_str());
  std::ostringstream out, err;
  const ParsedCommandLine p = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
  return {p.run, p.status, err.str()};
}

// Does the same as Prover for the scan's parser, whose result is of another type.
Parsed Scan(const std::vector<std::string>& words) {
  std::vector<const char*> argv = {"pendulum_scan"};
  for (const std::string& w : words) argv.push_back(w.c_str());
  std::ostringstream out, err;
  const ParsedScanCommandLine p = ParseScanCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
  return {p.run, p.status, err.str()};
}

// Each refused value must give status 2 and the same piece of message from both programs. The
// cases mark the edges of the grammar: 010 is refused for its leading zero although 10 is
// accepted, a lone comma holds empty names, and 1/10 is refused where 1e-1 is accepted.
TEST(OptionGrammar, ProverAndScanAcceptOrRefuseAlike) {
  const struct {
    std::vector<std::string> words;
    bool accepted;
    const char* message;  // part of the message when refused
  } cases[] = {
      {{"--jobs", "10"}, true, ""},
      {{"--jobs", "0"}, true, ""},
      {{"--jobs", "010"}, false, "not a decimal count"},
      {{"--jobs", "0x10"}, false, "not a decimal count"},
      {{"--jobs", "+3"}, false, "not a decimal count"},
      {{"--jobs", "4097"}, false, "--jobs"},
      {{"--only", "Cond11,Cond12"}, true, ""},
      {{"--only", "Cond11,,Cond12"}, false, "an empty statement name"},
      {{"--only", ","}, false, "an empty statement name"},
      {{"--only", "Cond11,"}, false, "an empty statement name"},
      {{"--only", "Cond5"}, false, "no statement named Cond5"},
      {{"--only", "[]"}, false, "--only"},
      {{"--damping", "0.099:0.101"}, true, ""},
      {{"--damping", "1e-1:0.101"}, true, ""},
      {{"--damping", "1/10"}, false, "is not a number or an interval LO:HI"},
      {{"--damping", "0.099:1/10"}, false, "is not a number or an interval LO:HI"},
      {{"--forcing", "0x1p0"}, false, "is not a number or an interval LO:HI"},
      {{"--forcing", "1:2:3"}, false, "is not a number or an interval LO:HI"},
      {{"--forcing", "inf"}, false, "is not a number or an interval LO:HI"},
      {{"--damping="}, false, "the value after \"=\" is empty"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const std::string& w : c.words) joined += w + " ";
    SCOPED_TRACE(joined);
    for (const Parsed& p : {Prover(c.words), Scan(c.words)}) {
      EXPECT_EQ(p.run, c.accepted) << p.err;
      // An accepted value has no message to compare, and its status is not looked at.
      if (c.accepted) continue;
      EXPECT_EQ(p.status, 2);
      EXPECT_NE(p.err.find(c.message), std::string::npos) << p.err;
    }
  }
}

TEST(OptionGrammar, StatementListsAndParameterTexts) {
  // The option may be given several times, each with a list; the names come out as one list in the
  // order given.
  EXPECT_EQ(option_grammar::SplitStatementList({"Cond11,Cond12", "Cond4"}),
            (std::vector<std::string>{"Cond11", "Cond12", "Cond4"}));
  std::string lo, hi;
  option_grammar::SplitParameterText("0.08:0.12", &lo, &hi);
  EXPECT_EQ(lo + " " + hi, "0.08 0.12");
  // A single number stands for an interval whose two ends are equal.
  option_grammar::SplitParameterText("0.1", &lo, &hi);
  EXPECT_EQ(lo + " " + hi, "0.1 0.1");
  // An interval needs both ends, and the whole text must be a number: a trailing space, a sign
  // apart from its digits or an exponent without digits is refused.
  for (const char* bad : {"", ":", "0.1:", ":0.1", "1/10", "0.1 ", "- 1", "1e", "nan"}) {
    EXPECT_FALSE(option_grammar::IsParameterText(bad)) << bad;
  }
}

// Settings named on the scan's command line are known, so that --resume
// takes the others from the journal.
TEST(ScanCommandLine, NamesTheSettingsGiven) {
  std::ostringstream out, err;
  const char* argv[] = {"pendulum_scan", "--grid", "2x2", "--every-statement", "--out", "s", "--resume"};
  const ParsedScanCommandLine p = ParseScanCommandLine(7, argv, out, err);
  ASSERT_TRUE(p.run) << err.str();
  // Only settings of the scan itself are recorded; --out and --resume were given too but are not
  // in the set.
  EXPECT_EQ(p.options.given, (std::set<std::string>{"--grid", "--every-statement"}));
  EXPECT_TRUE(p.options.every_statement);
  const char* plain[] = {"pendulum_scan"};
  // Without arguments the output folder has its default name.
  EXPECT_EQ(ParseScanCommandLine(1, plain, out, err).options.out, "scan-result");
}

}  // namespace
