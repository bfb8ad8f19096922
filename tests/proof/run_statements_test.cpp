// The program's run over the statement groups, with a stand-in for Proof.
#include "proof/run_statements.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iterator>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/cond_cons.h"
#include "proof/interrupt.h"

namespace {

// RunStatements walks the groups and calls the prover it is given; here that is FakeProof, which
// proves nothing but records the call and answers from g_failing. The prover has a fixed parameter
// list, so tests pass their wishes and get the observations through these globals. They set them
// up before each run, then compare the attempts, the messages and the input consumed by pauses.
std::set<std::string> g_failing;
std::vector<std::string> g_attempted;
std::vector<std::streamoff> g_input_used;  // input consumed when each statement starts
// Has to point at the stream given to RunStatements before the run starts, because FakeProof reads
// its position through this pointer.
std::istringstream* g_input = nullptr;
bool g_arguments_ok = true;

bool FakeProof(SearchingArea (*start)(), bool (*)(SearchingArea), bool (*)(SearchingArea), char* name, int display) {
  g_attempted.push_back(name);
  // At end of input tellg would set failbit on the very stream under test, so that state is
  // recorded as -1 without calling it.
  g_input_used.push_back(g_input->eof() ? -1 : static_cast<std::streamoff>(g_input->tellg()));
  // Combined with the earlier result, so one wrong call keeps the flag false for the rest of the
  // run.
  g_arguments_ok = g_arguments_ok && start == PendulumStartingArea && display == 0;
  return g_failing.count(name) == 0;
}

// The order in which the statements are attempted when nothing fails and none are chosen.
const std::vector<std::string> kAll = {"Cond11", "Cond12", "Cond13", "Cond21", "Cond22",
                                       "Cond23", "Cond31", "Cond32", "Cond33", "Cond4"};

struct RunCase {
  const char* what;
  std::set<std::string> failing;
  std::vector<std::string> attempted;
  std::string output;
  // Lines read before each attempted statement; the input is "a\nb\nc\n".
  std::vector<std::streamoff> input_used;
  // Also shows the last pause, which no later statement could record: one line is read at the end
  // when all statements hold.
  std::string input_left;
};

// Offsets count characters, two for each line read. When Cond22 and Cond4 fail, the statements of
// group 3 and Cond4 start at offset 2, and the pause after Cond4 takes the second line, leaving
// "c\n". A run with a failure has no further pause at the end.
TEST(RunStatements, MessagesPausesAndSkippedStatements) {
  const std::vector<RunCase> cases = {
      {"all hold", {}, kAll, "All conditions are SUCCESSFUL!\n", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "b\nc\n"},
      {"first statement fails: rest of group 1 skipped",
       {"Cond11"},
       {"Cond11", "Cond21", "Cond22", "Cond23", "Cond31", "Cond32", "Cond33", "Cond4"},
       "1. condition is unsuccessful!\n",
       {0, 2, 2, 2, 2, 2, 2, 2},
       "b\nc\n"},
      {"groups 2 and 4 fail, each message with its own pause",
       {"Cond22", "Cond4"},
       {"Cond11", "Cond12", "Cond13", "Cond21", "Cond22", "Cond31", "Cond32", "Cond33", "Cond4"},
       "2. condition is unsuccessful!\n4. condition is unsuccessful!\n",
       {0, 0, 0, 0, 0, 2, 2, 2, 2},
       "c\n"},
      {"last statement of a group fails",
       {"Cond33"},
       kAll,
       "3. condition is unsuccessful!\n",
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
       "b\nc\n"},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in("a\nb\nc\n");
    std::ostringstream out;
    g_input = &in;
    g_failing = c.failing;
    g_attempted.clear();
    g_input_used.clear();
    g_arguments_ok = true;
    // Run before the rest of the input is read, since that reading drains the same stream.
    RunStatements(StatementGroups(), FakeProof, in, out);
    EXPECT_EQ(g_attempted, c.attempted);
    EXPECT_EQ(out.str(), c.output);
    EXPECT_TRUE(g_arguments_ok);
    EXPECT_EQ(g_input_used, c.input_used);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rest, c.input_left);
  }
}

TEST(RunStatements, RunsToTheEndAtEndOfInput) {
  std::istringstream in("");
  std::ostringstream out;
  g_input = &in;
  // The first statement of every group fails, so each group makes one attempt and then pauses on
  // an input that has nothing to give.
  g_failing = {"Cond11", "Cond21", "Cond31", "Cond4"};
  g_attempted.clear();
  g_input_used.clear();
  RunStatements(StatementGroups(), FakeProof, in, out);
  EXPECT_EQ(g_attempted, (std::vector<std::string>{"Cond11", "Cond21", "Cond31", "Cond4"}));
  EXPECT_EQ(out.str(),
            "1. condition is unsuccessful!\n2. condition is unsuccessful!\n"
            "3. condition is unsuccessful!\n4. condition is unsuccessful!\n");
}

TEST(Pause, ReadsOneLineAndReturnsAtEndOfInput) {
  std::istringstream in("first line\nsecond\n");
  Pause(in);
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ(rest, "second");
  // The line before was read up to its newline, so this call is the one that meets the end of
  // input; the next one starts with the stream already there.
  Pause(in);
  Pause(in);  // at end of input: returns
  EXPECT_TRUE(in.eof());
}

// What a group entry must hold. Comparing function addresses catches a Condition paired with the
// Consequence of another statement.
struct Wiring {
  const char* name;
  bool (*condition)(SearchingArea);
  bool (*consequence)(SearchingArea);
};

TEST(StatementGroups, EachStatementHasItsOwnPredicates) {
  const std::vector<std::vector<Wiring>> expected = {
      {{"Cond11", PendulumCondition11, PendulumConsequence11},
       {"Cond12", PendulumCondition12, PendulumConsequence12},
       {"Cond13", PendulumCondition13, PendulumConsequence13}},
      {{"Cond21", PendulumCondition21, PendulumConsequence21},
       {"Cond22", PendulumCondition22, PendulumConsequence22},
       {"Cond23", PendulumCondition23, PendulumConsequence23}},
      {{"Cond31", PendulumCondition31, PendulumConsequence31},
       {"Cond32", PendulumCondition32, PendulumConsequence32},
       {"Cond33", PendulumCondition33, PendulumConsequence33}},
      {{"Cond4", PendulumCondition4, PendulumConsequence4}},
  };
  const std::vector<StatementGroup>& groups = StatementGroups();
  // Both size checks stop the test, because the loops use the indices of the expected table on the
  // actual groups.
  ASSERT_EQ(groups.size(), expected.size());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    // Group numbers in messages start at 1: the group with index 0 says "1. condition is
    // unsuccessful!".
    EXPECT_EQ(groups[g].failure_message, std::to_string(g + 1) + ". condition is unsuccessful!");
    ASSERT_EQ(groups[g].statements.size(), expected[g].size());
    for (std::size_t s = 0; s < expected[g].size(); ++s) {
      SCOPED_TRACE(expected[g][s].name);
      // Names are character pointers, so their text is compared and not the addresses.
      EXPECT_STREQ(groups[g].statements[s].name, expected[g][s].name);
      EXPECT_EQ(groups[g].statements[s].condition, expected[g][s].condition);
      EXPECT_EQ(groups[g].statements[s].consequence, expected[g][s].consequence);
    }
  }
}

}  // namespace

namespace {

struct ChoiceCase {
  const char* what;
  // Empty means no restriction, and then the success message also lacks the word "selected".
  std::set<std::string> only;
  std::set<std::string> failing;
  std::vector<std::string> attempted;
  std::string output;
  RunEnd end;
};

// A failure skips only what is left of its own group: with Cond11, Cond13 and Cond32 chosen, a
// failing Cond11 drops Cond13, while Cond32 in group 3 still runs.
TEST(RunStatements, ChosenStatementsFollowTheGroupRules) {
  const std::vector<ChoiceCase> cases = {
      {"one statement", {"Cond11"}, {}, {"Cond11"}, "All selected conditions are SUCCESSFUL!\n", RunEnd::kAllProved},
      {"failure in a group skips the chosen rest of it only",
       {"Cond11", "Cond13", "Cond32"},
       {"Cond11"},
       {"Cond11", "Cond32"},
       "1. condition is unsuccessful!\n",
       RunEnd::kSomeFailed},
      {"groups without a chosen statement say nothing",
       {"Cond4"},
       {"Cond4"},
       {"Cond4"},
       "4. condition is unsuccessful!\n",
       RunEnd::kSomeFailed},
      {"no choice: all ten", {}, {}, kAll, "All conditions are SUCCESSFUL!\n", RunEnd::kAllProved},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Empty input is enough here, because a pause returns at end of input.
    std::istringstream in("");
    std::ostringstream out;
    g_input = &in;
    g_failing = c.failing;
    g_attempted.clear();
    g_input_used.clear();
    RunChoice choice;
    choice.only = c.only;
    EXPECT_EQ(RunStatements(StatementGroups(), FakeProof, in, out, choice), c.end);
    EXPECT_EQ(g_attempted, c.attempted);
    EXPECT_EQ(out.str(), c.output);
  }
}

TEST(RunStatements, PauseHintGoesToStandardErrorAndNoPauseReadsNothing) {
  std::istringstream in("a\nb\n");
  std::ostringstream out;
  g_input = &in;
  g_failing = {"Cond21"};
  g_attempted.clear();
  g_input_used.clear();
  RunChoice choice;
  // Pausing itself stays at its default, which is on, as the single hint below shows.
  choice.pause_hint = true;
  testing::internal::CaptureStderr();
  RunStatements(StatementGroups(), FakeProof, in, out, choice);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "(press Enter to continue)\n");
  EXPECT_EQ(out.str(), "2. condition is unsuccessful!\n") << "standard output is unchanged";

  std::istringstream untouched("a\nb\n");
  g_input = &untouched;
  // The hint is still switched on, so the empty standard error shows that it belongs to the pause
  // and disappears with it.
  choice.pause = false;
  testing::internal::CaptureStderr();
  RunStatements(StatementGroups(), FakeProof, untouched, out, choice);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Position 0 after a run with a failing group means that not even one character was read.
  EXPECT_EQ(untouched.tellg(), 0);
}

// Interrupted while proving Cond22: it returns false like a failure would.
bool InterruptedProof(SearchingArea (*start)(), bool (*c)(SearchingArea), bool (*q)(SearchingArea), char* name,
                      int display) {
  // Still goes through FakeProof, so the interrupted statement counts as attempted.
  const bool proved = FakeProof(start, c, q, name, display);
  if (std::string(name) == "Cond22") {
    // raise returns only after the handler has run, so the interrupt is already noted when false
    // is returned. Without an installed handler SIGINT would end the test process.
    std::raise(SIGINT);
    return false;
  }
  return proved;
}

TEST(RunStatements, InterruptEndsTheRunWithoutAGroupMessage) {
  InstallInterruptHandlers();
  // The interrupt state is shared by the whole process; one left over would end this run too
  // early.
  ClearInterrupt();
  std::istringstream in("");
  std::ostringstream out;
  g_input = &in;
  g_failing = {};
  g_attempted.clear();
  g_input_used.clear();
  // Cond22 returns false just as a failed statement does, so only the noted interrupt tells the
  // two apart.
  EXPECT_EQ(RunStatements(StatementGroups(), InterruptedProof, in, out), RunEnd::kInterrupted);
  // Cleared before the remaining checks, so that later tests start without a pending interrupt.
  ClearInterrupt();
  // Neither the rest of group 2 nor the later groups are tried.
  EXPECT_EQ(g_attempted, (std::vector<std::string>{"Cond11", "Cond12", "Cond13", "Cond21", "Cond22"}));
  EXPECT_EQ(out.str(), "");
}

}  // namespace
