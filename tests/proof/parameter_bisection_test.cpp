// The bisection over boxes of state and parameters: where an open box is cut,
// when it is small, and what a proof over a parameter box writes. A stand-in
// map shifts the state box by the parameters' distance from a base point, so
// that only parameter cuts can make its images narrow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "proof/box_cut.h"
#include "proof/prove_statement.h"
#include "tests/proof/examined_log.h"
#include "tests/proof/proof_fixture.h"

namespace {

SearchingArea Box4(INTERVAL x, INTERVAL v, INTERVAL c, INTERVAL a) {
  INTERVAL_VECTOR b(4);
  b(1) = x;
  b(2) = v;
  b(3) = c;
  b(4) = a;
  return SearchingArea(b);
}

constexpr double kDampingGain = 10.0;
constexpr double kForcingGain = 2.0;
thread_local Widening g_latest{};

// image = (x + 10 (c - 0.1), v + 2 (A - 1)); its widening follows.
SearchingArea ShiftMap(SearchingArea box, int, int) {
  g_latest = {Diam(box(1)), Diam(box(2)), kDampingGain * Diam(box(3)), kForcingGain * Diam(box(4))};
  return SearchingArea(box(1) + kDampingGain * (box(3) - 0.1), box(2) + kForcingGain * (box(4) - 1.0));
}
Widening LatestShift() { return g_latest; }

bool Always(SearchingArea) { return true; }
bool Narrow(SearchingArea image) { return Diam(image(1)) < 0.004 && Diam(image(2)) < 0.004; }

const SearchingArea kStart = Box4(INTERVAL(0.0, 0.01), INTERVAL(0.0, 0.01), INTERVAL(0.1, 0.102), INTERVAL(1.0, 1.004));

struct CutCase {
  const char* what;
  SearchingArea box;
  Widening widening;
  bool has_widening;
  int expected;
};

TEST(ParameterCut, ChoosesThePartThatWidensTheImageMost) {
  const INTERVAL wide_c(0.1, 0.11), wide_a(1.0, 1.01), thin(0.1), x(0.0, 0.5), v(0.0, 0.25);
  const CutCase cases[] = {
      {"state box: widest side", SearchingArea(x, v), {}, false, 1},
      {"state widens most", Box4(x, v, wide_c, wide_a), {0.5, 0.2, 0.1, 0.05}, true, 1},
      {"velocity is the widest state side", Box4(v, x, wide_c, wide_a), {0.2, 0.5, 0.1, 0.05}, true, 2},
      {"damping widens most", Box4(x, v, wide_c, wide_a), {0.5, 0.2, 0.9, 0.05}, true, 3},
      {"forcing widens most", Box4(x, v, wide_c, wide_a), {0.5, 0.2, 0.9, 1.0}, true, 4},
      {"a parameter below its threshold is not cut", Box4(x, v, thin, wide_a), {0.5, 0.2, 0.9, 0.05}, true, 1},
      {"no image: state first", Box4(x, v, wide_c, wide_a), {}, false, 1},
      {"small state: the widest parameter relative to its threshold",
       Box4(INTERVAL(0.0, 1e-6), INTERVAL(0.0, 1e-6), INTERVAL(0.1, 0.1001), wide_a), {0.0, 0.0, 9.0, 0.0}, true, 4},
      {"small state, no image", Box4(INTERVAL(0.0, 1e-6), INTERVAL(0.0, 1e-6), wide_c, thin), {}, false, 3},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChooseCut(c.box, c.has_widening ? &c.widening : nullptr), c.expected);
  }
}

TEST(ParameterCut, SmallOnlyWhenStateAndParametersAreBelowTheirThresholds) {
  const INTERVAL tiny(0.0, 5e-6), wide(0.0, 1e-3), thin(0.1);
  struct Case {
    SearchingArea box;
    bool small;
  };
  const Case cases[] = {
      {SearchingArea(tiny, tiny), true},           {SearchingArea(tiny, wide), false},
      {Box4(tiny, tiny, thin, INTERVAL(1.0)), true}, {Box4(tiny, tiny, tiny, tiny), true},
      {Box4(tiny, tiny, wide, thin), false},        {Box4(tiny, tiny, thin, wide), false},
      {Box4(wide, tiny, thin, thin), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSmallBox(c.box), c.small) << c.box;
}

TEST(ParameterCut, HalvesAlongTheGivenComponentSharingTheMidpoint) {
  SearchingArea lower, upper;
  CutAlong(kStart, 3, lower, upper);
  EXPECT_EQ(lower(3).inf, 0.1);
  EXPECT_EQ(lower(3).sup, upper(3).inf);
  EXPECT_EQ(upper(3).sup, 0.102);
  for (int i : {1, 2, 4}) {
    EXPECT_EQ(lower(i).inf, kStart(i).inf);
    EXPECT_EQ(upper(i).sup, kStart(i).sup);
  }
}

TEST(ParameterBisection, CutsParametersWhereTheyWidenTheImageAndMatchesInParallel) {
  const BisectionRun one = RunBisection(BoxMap(ShiftMap, LatestShift), kStart, {Always, Narrow}, 1);
  ASSERT_EQ(one.result, BisectionResult::kProved);
  int cuts[5] = {};
  for (const std::string& line : one.lines) {
    const std::size_t at = line.find(" cut ");
    cuts[std::stoi(line.substr(at + 5))]++;
  }
  EXPECT_GT(cuts[3], 0) << "the damping widens the image most";
  EXPECT_GT(cuts[4], 0) << "the forcing widens it once the damping is cut";
  EXPECT_GT(cuts[1] + cuts[2], 0);
  const BisectionRun four = RunBisection(BoxMap(ShiftMap, LatestShift), kStart, {Always, Narrow}, 4);
  EXPECT_EQ(four.result, BisectionResult::kProved);
  EXPECT_EQ(four.lines, one.lines);
}

TEST(ParameterBisection, FailsWhenOnlyTheStateIsCut) {
  const double saved = ParameterEps;
  ParameterEps = 1.0;  // no parameter side is ever cut
  const BisectionRun run = RunBisection(BoxMap(ShiftMap, LatestShift), kStart, {Always, Narrow}, 1);
  ParameterEps = saved;
  EXPECT_EQ(run.result, BisectionResult::kFailed);
}

SearchingArea StartState() { return SearchingArea(kStart(1), kStart(2)); }

class ParameterProofFiles : public ProofFilesTest {};

TEST_F(ParameterProofFiles, CertificateOfVersionTwoAndStatisticsNameTheParameterBox) {
  RunSettings settings;
  settings.parameters = {kStart(3), kStart(4)};
  const StatementOutcome outcome =
      ProveStatement(BoxMap(ShiftMap, LatestShift), StartState, {Always, Narrow}, "P", 0, settings);
  ASSERT_TRUE(outcome.proved());
  const std::vector<std::string> cert = Lines("Result/P.cert");
  ASSERT_GT(cert.size(), 5u);
  EXPECT_EQ(cert[0], "pendulum-certificate 2");
  EXPECT_EQ(cert[1], "statement P");
  EXPECT_EQ(cert[2], "parameters 0x1.999999999999ap-4 0x1.a1cac083126e9p-4 0x1p+0 0x1.010624dd2f1aap+0");
  EXPECT_EQ(cert[3], "root 0x0p+0 0x1.47ae147ae147bp-7 0x0p+0 0x1.47ae147ae147bp-7");
  bool parameter_cut = false;
  for (const std::string& line : cert) parameter_cut |= line.rfind("cut 3 ", 0) == 0 || line.rfind("cut 4 ", 0) == 0;
  EXPECT_TRUE(parameter_cut);
  EXPECT_EQ(cert.back(), "end " + std::to_string(outcome.examined));
  const std::vector<std::string> data = Lines("Result/P_dat.txt");
  ASSERT_EQ(data.size(), 5u);
  EXPECT_EQ(data[3], "Parameters: c in [0.1, 0.102], A in [1, 1.004]");
}

TEST_F(ParameterProofFiles, NoDrawingsWhenNoneAreWantedAndTheFailingBoxIsKept) {
  RunSettings settings;
  settings.parameters = {kStart(3), kStart(4)};
  settings.drawings = false;
  settings.console = false;
  const double saved = ParameterEps;
  ParameterEps = 1.0;
  const StatementOutcome failed =
      ProveStatement(BoxMap(ShiftMap, LatestShift), StartState, {Always, Narrow}, "P", 0, settings);
  const bool small = IsSmallBox(failed.failed_box);
  ParameterEps = saved;
  EXPECT_EQ(failed.verdict, StatementVerdict::kFailed);
  ASSERT_EQ(Dimension(failed.failed_box), 4);
  EXPECT_TRUE(small);
  EXPECT_EQ(failed.failed_box(3).inf, 0.1) << "the parameter box was never cut";
  EXPECT_FALSE(std::filesystem::exists("Result/P1.ps"));
  EXPECT_FALSE(std::filesystem::exists("Result/P.cert"));
}

}  // namespace
