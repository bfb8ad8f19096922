// The bisection over boxes of state and parameters: where an open box is cut,
// when it is small, and what a proof over a parameter box writes. A stand-in
// map shifts the state box by the parameters' distance from a base point, so
// that only parameter cuts can make its images narrow.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "flow/solution.h"
#include "geometry/affine_set.h"
#include "proof/box_cut.h"
#include "proof/certificate_writer.h"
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


// The shift map's exact affine form, with a remainder of width g_remainder
// around it.
thread_local SearchingArea g_mapped_box;
thread_local std::vector<SOLUTION> g_mapped_steps;
double g_remainder = 0.0;
// Leaves one step record, as a map leaves its steps for Consequence 4.
SearchingArea RecordingShiftMap(SearchingArea box, int param, int display) {
  g_mapped_box = box;
  Solutions.clear();
  const SOLUTION::State s{INTERVAL(2.0), box(1), box(2)};
  Solutions.emplace_back(INTERVAL(0.0), INTERVAL(2.0), s, s);
  g_mapped_steps = Solutions;  // as a map keeps them with its set, before a Consequence reads them
  return ShiftMap(box, param, display);
}
LinearImage ShiftLinearImage() {
  LinearImage f;
  for (int k = 0; k < 4; ++k) f.centre[k] = Mid(g_mapped_box(k + 1));
  f.u[0] = f.centre[0] + kDampingGain * (f.centre[2] - 0.1);
  f.u[1] = f.centre[1] + kForcingGain * (f.centre[3] - 1.0);
  f.M[0][0] = 1.0;
  f.M[0][2] = kDampingGain;
  f.M[1][1] = 1.0;
  f.M[1][3] = kForcingGain;
  for (int i = 0; i < 2; ++i) {
    // The centre's image in doubles is off by roundings: a tiny remainder.
    f.R[i] = INTERVAL(-1e-15 - g_remainder, 1e-15 + g_remainder);
    f.hull[i] = INTERVAL(-1e3, 1e3);
  }
  f.steps = g_mapped_steps;
  return f;
}

// Narrow, and read the step records as Consequence 4 does (and empty them):
// there must be the mapped ancestor's, whose box holds the judged one.
bool NarrowOnItsRecords(SearchingArea image) {
  const bool records = Solutions.size() == 1 && Subset(image(1), Solutions[0].InitEncl(2) + INTERVAL(-1.0, 1.0));
  Solutions.clear();
  return records && Narrow(image);
}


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

// Parts of a cut box are judged on the set of their mapped ancestor: most
// boxes need no map, the verdicts are the same as with a map for every box
// (the shift is affine, so the restricted image is the image), and the
// parallel bisection examines the same boxes.
TEST(ParameterBisection, InheritedSetsJudgeMostPartsWithoutAMap) {
  const BoxMap inherit(RecordingShiftMap, LatestShift, ShiftLinearImage);
  struct Count : BisectionSink {
    void Examined(const ExaminedBox& e) override {
      ++boxes;
      maps += e.mapped;
      if (!e.mapped) {
        EXPECT_TRUE(e.report.empty());
      }
      // The restricted image holds the exact image of the box.
      if (e.verdict == BoxVerdict::kConsequenceHolds) {
        const SearchingArea exact = ShiftMap(e.box, 1, 0);
        EXPECT_TRUE(Subset(exact(1), e.image(1)) && Subset(exact(2), e.image(2))) << e.box;
      }
    }
    // A bisection that goes wrong here cuts without end: it is stopped.
    bool StopRequested() const override { return boxes > 200000; }
    long boxes = 0, maps = 0;
  };
  Count one;
  ASSERT_EQ(Bisect(inherit, kStart, {Always, Narrow}, 0, 1, one), BisectionResult::kProved);
  EXPECT_EQ(one.maps, 1) << "an exact affine form never needs a second map";
  EXPECT_GT(one.boxes, 100);
  Count with_records;
  EXPECT_EQ(Bisect(inherit, kStart, {Always, NarrowOnItsRecords}, 0, 1, with_records), BisectionResult::kProved)
      << "a part judged without a map reads its ancestor's step records";
  EXPECT_EQ(with_records.maps, 1);
  const BisectionRun a = RunBisection(inherit, kStart, {Always, Narrow}, 1);
  const BisectionRun b = RunBisection(inherit, kStart, {Always, Narrow}, 4);
  EXPECT_EQ(a.lines, b.lines);
  // A remainder that is a large share of the restricted images makes the
  // parts be mapped again.
  g_remainder = 1e-3;
  Count remapped;
  EXPECT_EQ(Bisect(inherit, kStart, {Always, Narrow}, 0, 1, remapped), BisectionResult::kProved);
  g_remainder = 0.0;
  EXPECT_GT(remapped.maps, 10);
}

// A part that its inherited set sends back to the map, and whose map then
// gives no image, is open like any box without an image: cut, and the
// statement fails at the first small one.
SearchingArea ShiftMapOnlyAtTheRoot(SearchingArea box, int param, int display) {
  const bool root = Diam(box(1)) == Diam(kStart(1)) && Diam(box(3)) == Diam(kStart(3));
  SearchingArea image = RecordingShiftMap(box, param, display);
  return root ? image : SearchingArea();
}

TEST(ParameterBisection, APartMappedAgainWithoutAnImageIsOpen) {
  const BoxMap map(ShiftMapOnlyAtTheRoot, LatestShift, ShiftLinearImage);
  g_remainder = 1e-3;  // every part is mapped again
  struct Count : BisectionSink {
    void Examined(const ExaminedBox& e) override {
      ++boxes;
      if (e.mapped && Dimension(e.image) == 0) {
        ++without_image;
        EXPECT_TRUE(e.verdict == BoxVerdict::kCut || e.verdict == BoxVerdict::kFailed);
      }
    }
    bool StopRequested() const override { return boxes > 200000; }
    long boxes = 0, without_image = 0;
  };
  Count run;
  EXPECT_EQ(Bisect(map, kStart, {Always, Narrow}, 0, 1, run), BisectionResult::kFailed);
  g_remainder = 0.0;
  EXPECT_GT(run.without_image, 0);
}

// A map onto the diagonal: s = x + v + 10 (c - 0.1) + 2 (A - 1), image (s, s),
// with its exact affine form and one step record. The hull of an image is a
// square; its affine set a segment.
SearchingArea DiagonalMap(SearchingArea box, int, int) {
  g_mapped_box = box;
  g_latest = {Diam(box(1)), Diam(box(2)), kDampingGain * Diam(box(3)), kForcingGain * Diam(box(4))};
  Solutions.clear();
  const SOLUTION::State st{INTERVAL(2.0), box(1), box(2)};
  Solutions.emplace_back(INTERVAL(0.0), INTERVAL(2.0), st, st);
  g_mapped_steps = Solutions;
  const INTERVAL sum = box(1) + box(2) + kDampingGain * (box(3) - 0.1) + kForcingGain * (box(4) - 1.0);
  return SearchingArea(sum, sum);
}
LinearImage DiagonalLinearImage() {
  LinearImage f;
  for (int k = 0; k < 4; ++k) f.centre[k] = Mid(g_mapped_box(k + 1));
  const double gains[4] = {1.0, 1.0, kDampingGain, kForcingGain};
  for (int i = 0; i < 2; ++i) {
    f.u[i] = f.centre[0] + f.centre[1] + kDampingGain * (f.centre[2] - 0.1) + kForcingGain * (f.centre[3] - 1.0);
    for (int k = 0; k < 4; ++k) f.M[i][k] = gains[k];
    f.R[i] = INTERVAL(-1e-14, 1e-14);
    f.hull[i] = INTERVAL(-1e3, 1e3);
  }
  f.steps = g_mapped_steps;
  return f;
}

// Narrow, emptying the step records as Consequence 4 does.
bool NarrowClearingRecords(SearchingArea image) {
  Solutions.clear();
  return Narrow(image);
}
// Thin across the diagonal and short along it, judged with the step records
// of the map whose set it is (which the box test before it emptied).
double g_along = 0.03;
bool ShortOnItsRecords(const AffineSet& set) {
  const bool records = Solutions.size() == 1;
  Solutions.clear();
  const double across = Diam(Projection(set, INTERVAL(1.0), INTERVAL(-1.0)));
  const double along = Diam(Projection(set, INTERVAL(1.0), INTERVAL(1.0)));
  return records && across < 1e-3 && along < g_along;
}

// Boxes whose hulls do not settle are judged on their affine sets: mapped
// ones on their own, parts on their ancestor's restricted to them, with the
// map's step records; the proof then needs far fewer boxes than on hulls.
TEST(ParameterBisection, AffineSetsSettleWhatHullsCannot) {
  const BoxMap diagonal(DiagonalMap, LatestShift, DiagonalLinearImage);
  struct Count : BisectionSink {
    void Examined(const ExaminedBox& e) override {
      ++boxes;
      if (e.verdict == BoxVerdict::kAffineHolds) ++(e.mapped ? affine_mapped : affine_inherited);
    }
    bool StopRequested() const override { return boxes > 200000; }
    long boxes = 0, affine_mapped = 0, affine_inherited = 0;
  };
  Count hulls;
  ASSERT_EQ(Bisect(diagonal, kStart, {Always, NarrowClearingRecords}, 0, 1, hulls), BisectionResult::kProved);
  EXPECT_EQ(hulls.affine_mapped + hulls.affine_inherited, 0);
  StatementPredicates with_affine{Always, NarrowClearingRecords};
  with_affine.affine = ShortOnItsRecords;
  Count affine;
  ASSERT_EQ(Bisect(diagonal, kStart, with_affine, 0, 1, affine), BisectionResult::kProved);
  EXPECT_GT(affine.affine_inherited, 0);
  EXPECT_LT(4 * affine.boxes, hulls.boxes);
  const BisectionRun one = RunBisection(diagonal, kStart, with_affine, 1);
  const BisectionRun four = RunBisection(diagonal, kStart, with_affine, 4);
  EXPECT_EQ(one.lines, four.lines);
  // Short enough as a whole: the root settles on its own map's set.
  g_along = 0.2;
  Count root;
  EXPECT_EQ(Bisect(diagonal, kStart, with_affine, 0, 1, root), BisectionResult::kProved);
  g_along = 0.03;
  EXPECT_EQ(root.boxes, 1);
  EXPECT_EQ(root.affine_mapped, 1);
}

// Boxes whose images reach below x = 0.002 never settle, so the bisection
// fails at the first small box there, while that strip holds far more open
// parts judged on inherited sets (no map, no end but small boxes) than could
// ever be examined. The workers must stop at the failure instead of cutting
// the strip down. The Condition counts the judged boxes; past a cap it lets
// every box go, so a bisection that does not stop still ends.
bool SameBox(const SearchingArea& a, const SearchingArea& b) {
  if (Dimension(a) != Dimension(b)) return false;
  for (int i = 1; i <= Dimension(a); ++i) {
    if (a(i).inf != b(i).inf || a(i).sup != b(i).sup) return false;
  }
  return true;
}

std::atomic<long> g_judged{0};
constexpr long kJudgedCap = 2000000;
bool CountedCondition(SearchingArea) { return ++g_judged < kJudgedCap; }
bool NarrowAboveStrip(SearchingArea image) { return Narrow(image) && image(1).inf >= 0.002; }

TEST(ParameterBisection, WorkersStopAtTheFailureBesideARegionThatCannotBeSettled) {
  // Keeps only what it needs, so that the delivery keeps up with the workers.
  struct Last : BisectionSink {
    void Examined(const ExaminedBox& e) override {
      ++boxes;
      last = e.box;
    }
    bool StopRequested() const override { return false; }
    long boxes = 0;
    SearchingArea last;
  };
  const BoxMap inherit(RecordingShiftMap, LatestShift, ShiftLinearImage);
  const StatementPredicates predicates{CountedCondition, NarrowAboveStrip};
  g_judged = 0;
  Last one;
  ASSERT_EQ(Bisect(inherit, kStart, predicates, 0, 1, one), BisectionResult::kFailed);
  const long judged_one = g_judged;
  ASSERT_LT(judged_one, kJudgedCap);
  for (int jobs : {2, 8}) {
    g_judged = 0;
    Last run;
    EXPECT_EQ(Bisect(inherit, kStart, predicates, 0, jobs, run), BisectionResult::kFailed) << "jobs " << jobs;
    EXPECT_EQ(run.boxes, one.boxes) << "jobs " << jobs;
    EXPECT_TRUE(SameBox(run.last, one.last)) << "jobs " << jobs << ": failed at " << run.last << ", not " << one.last;
    EXPECT_LT(g_judged, 100 * judged_one) << "jobs " << jobs << ": one thread judged " << judged_one;
  }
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

TEST_F(ParameterProofFiles, CertificateOfVersionThreeAndStatisticsNameTheParameterBox) {
  RunSettings settings;
  settings.parameters = {kStart(3), kStart(4)};
  const StatementOutcome outcome =
      ProveStatement(BoxMap(ShiftMap, LatestShift), StartState, {Always, Narrow}, "P", 0, settings);
  ASSERT_TRUE(outcome.proved());
  const std::vector<std::string> cert = Lines("Result/P.cert");
  ASSERT_GT(cert.size(), 5u);
  EXPECT_EQ(cert[0], "pendulum-certificate 3");
  EXPECT_EQ(cert[1] + "\n", ProgramLine());
  EXPECT_EQ(cert[2], "statement P");
  EXPECT_EQ(cert[3], "parameters 0x1.999999999999ap-4 0x1.a1cac083126e9p-4 0x1p+0 0x1.010624dd2f1aap+0");
  EXPECT_EQ(cert[4], "root 0x0p+0 0x1.47ae147ae147bp-7 0x0p+0 0x1.47ae147ae147bp-7");
  bool parameter_cut = false;
  for (const std::string& line : cert) parameter_cut |= line.rfind("cut 3 ", 0) == 0 || line.rfind("cut 4 ", 0) == 0;
  EXPECT_TRUE(parameter_cut);
  EXPECT_EQ(cert.back(), "end " + std::to_string(outcome.examined));
  const std::vector<std::string> data = Lines("Result/P_dat.txt");
  ASSERT_EQ(data.size(), 5u);
  // The box's damping runs from the doubles nearest 0.1 (above it) to 0.102
  // (below it): read inward, its shortest decimals are not 0.1 and 0.102.
  EXPECT_EQ(data[3], "Parameters: c in [0.10000000000000001, 0.10199999999999999], A in [1, 1.004]");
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
