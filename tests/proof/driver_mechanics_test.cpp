// The bisection's bookkeeping with stand-in maps: boxes without an image, the
// order of examination, and what reaches standard output.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "proof/interrupt.h"
#include "proof/prove_statement.h"
#include "tests/support/file_size_limit.h"
#include "tests/proof/proof_fixture.h"

namespace {

SearchingArea g_start;
SearchingArea StartBox() { return g_start; }

std::vector<SearchingArea> g_mapped;
std::vector<SearchingArea> g_judged;  // arguments of the Consequence

// Integration stops short on every box.
SearchingArea NoImageMap(SearchingArea box, int, int) {
  g_mapped.push_back(box);
  return SearchingArea();
}

// Integration stops short on boxes wider than 0.5 in the angle; narrower
// boxes are their own image.
SearchingArea NoImageWhenWideMap(SearchingArea box, int, int) {
  g_mapped.push_back(box);
  // The comparison is strict, so a box exactly 0.5 wide gets an image: [0, 1] has none, but both
  // its halves do.
  if (Diam(box(1)) > 0.5) return SearchingArea();
  return box;
}

SearchingArea IdentityMap(SearchingArea box, int, int) {
  g_mapped.push_back(box);
  return box;
}

bool Always(SearchingArea) { return true; }
bool Never(SearchingArea) { return false; }
bool AcceptAll(SearchingArea image) {
  g_judged.push_back(image);
  return true;
}
// Settles only images narrower than 0.3 in the angle.
bool AcceptNarrow(SearchingArea image) {
  g_judged.push_back(image);
  return Diam(image(1)) < 0.3;
}


class DriverMechanicsTest : public ProofFilesTest {
 protected:
  void SetUp() override {
    ProofFilesTest::SetUp();
    g_mapped.clear();
    g_judged.clear();
  }

  // Runs the statement as "Case" with display 0 and keeps its standard output in stdout_. The logs
  // are not emptied here, so a second call within one test would add to them.
  bool Run(FlowMapFunction map, bool (*condition)(SearchingArea), bool (*consequence)(SearchingArea)) {
    testing::internal::CaptureStdout();
    const bool verdict = ProveStatement(map, StartBox, condition, consequence, "Case", 0);
    stdout_ = testing::internal::GetCapturedStdout();
    return verdict;
  }

  std::string stdout_;
};

TEST_F(DriverMechanicsTest, BoxWithoutImageIsNeverSettledWhileItsConditionHolds) {
  // With the Condition holding and no image to judge, a box can only be cut or, once small, fail.
  // The start is tiny so that few cuts lead to a small box.
  g_start = SearchingArea(INTERVAL(0.0, 3e-5), INTERVAL(0.0, 2e-5));
  EXPECT_FALSE(Run(NoImageMap, Always, AcceptAll));
  EXPECT_TRUE(g_judged.empty()) << "the Consequence was asked about a missing image";
  ASSERT_FALSE(g_mapped.empty());
  const SearchingArea& last = g_mapped.back();
  EXPECT_TRUE(last.Small());
  // The failing box is printed first, then its image, which shows as () because it has no
  // components.
  EXPECT_EQ(stdout_, Text(last) + "\n()\n\n");
  EXPECT_TRUE(Drawn("Result/Case1.ps", kStripFigures).empty());
  EXPECT_TRUE(Drawn("Result/Case3.ps", kStripAndTurnsFigures).empty());
  EXPECT_EQ(ReadFile("Result/Case_dat.txt"), "");
}

TEST_F(DriverMechanicsTest, BoxWithoutImageIsCutAndItsHalvesSettle) {
  g_start = SearchingArea(INTERVAL(0.0, 1.0), INTERVAL(0.0, 0.25));
  EXPECT_TRUE(Run(NoImageWhenWideMap, Always, AcceptAll));
  ASSERT_EQ(g_mapped.size(), 3u);
  EXPECT_EQ(g_judged.size(), 2u) << "only the two halves have images";
  SearchingArea lower, upper;
  g_start.Cut(lower, upper);
  // The upper half comes first because it is taken off the work stack before the lower one.
  EXPECT_EQ(Drawn("Result/Case1.ps", kStripFigures),
            (std::vector<std::string>{BoxLine(upper), BoxLine(lower)}));
  EXPECT_EQ(Lines("Result/Case_dat.txt")[1], "Number of interval:3");
}

TEST_F(DriverMechanicsTest, BoxWithoutImageIsSettledWhenItsConditionFails) {
  // A failing Condition settles the box even without an image. It appears in drawing 1 alone,
  // since drawings 2 and 3 are for boxes settled by the Consequence.
  g_start = SearchingArea(INTERVAL(0.0, 1.0), INTERVAL(0.0, 1.0));
  EXPECT_TRUE(Run(NoImageMap, Never, AcceptAll));
  EXPECT_TRUE(g_judged.empty());
  EXPECT_EQ(Drawn("Result/Case1.ps", kStripFigures), std::vector<std::string>{BoxLine(g_start)});
  EXPECT_TRUE(Drawn("Result/Case2.ps", kStripFigures).empty());
  EXPECT_TRUE(Drawn("Result/Case3.ps", kStripAndTurnsFigures).empty());
}

TEST_F(DriverMechanicsTest, WorkStackIsLastInFirstOut) {
  // Settles exactly the boxes narrower than 0.3: [0, 1] is cut to quarters.
  g_start = SearchingArea(INTERVAL(0.0, 1.0), INTERVAL(0.0, 0.1));
  EXPECT_TRUE(Run(IdentityMap, Always, AcceptNarrow));
  std::vector<std::string> angles;
  for (const SearchingArea& box : g_mapped) angles.push_back(Text(SearchingArea(box(1), INTERVAL(0.0))));
  EXPECT_EQ(angles, (std::vector<std::string>{"([0,1] ; [0,0])", "([0.5,1] ; [0,0])", "([0.75,1] ; [0,0])",
                                              "([0.5,0.75] ; [0,0])", "([0,0.5] ; [0,0])", "([0.25,0.5] ; [0,0])",
                                              "([0,0.25] ; [0,0])"}));
  // This is the largest stack, reached after a cut: cutting [0,1] leaves 2 boxes, taking [0.5,1]
  // and cutting it gives 1 + 2 = 3, and cutting [0,0.5] later gives only 0 + 2.
  EXPECT_EQ(Lines("Result/Case_dat.txt")[2], "Maxdepth:3");
}

TEST_F(DriverMechanicsTest, SuccessfulRunWritesNothingToStdout) {
  g_start = SearchingArea(INTERVAL(0.0, 1.0), INTERVAL(0.0, 0.1));
  EXPECT_TRUE(Run(IdentityMap, Always, AcceptNarrow));
  EXPECT_EQ(stdout_, "");
}

TEST_F(DriverMechanicsTest, MapGetsParamOneAndTheDisplayFlag) {
  // Static storage lets the lambda below use it without a capture, but also keeps old entries,
  // hence the clearing.
  static std::vector<std::pair<int, int>> calls;
  calls.clear();
  g_start = SearchingArea(INTERVAL(0.0, 1.0), INTERVAL(0.0, 1.0));
  const FlowMapFunction recording = [](SearchingArea box, int param, int display) {
    calls.emplace_back(param, display);
    return box;
  };
  for (const int display : {0, 3}) {
    calls.clear();
    // AcceptAll settles the starting box at once, so one call is expected per run. Run would not
    // do here, as it fixes the display flag at 0.
    EXPECT_TRUE(ProveStatement(recording, StartBox, Always, AcceptAll, "Case", display));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, display}}));
  }
}

}  // namespace

namespace {

// Interrupted after the third box it maps.
SearchingArea InterruptingMap(SearchingArea box, int, int) {
  g_mapped.push_back(box);
  // std::raise returns only after the handler has run, so the interrupt is already recorded when
  // this third box is returned.
  if (g_mapped.size() == 3) std::raise(SIGINT);
  return box;
}

std::vector<std::string> ResultEntries() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("Result")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(DriverMechanicsTest, InterruptStopsBetweenBoxesAndLeavesNoFileOfTheStatement) {
  // The handlers must be in place before the map raises SIGINT, whose default action would end the
  // test process.
  InstallInterruptHandlers();
  ClearInterrupt();
  {
    std::ofstream earlier("Result/Case1.ps");
    earlier << "complete file of an earlier run\n";
  }
  g_start = SearchingArea(INTERVAL(0.0, 1.0), INTERVAL(0.0, 0.1));
  RunSettings settings;
  const StatementOutcome outcome =
      ProveStatement(InterruptingMap, StartBox, {Always, AcceptNarrow}, "Case", 0, settings);
  EXPECT_EQ(InterruptSignal(), SIGINT);
  ClearInterrupt();
  EXPECT_EQ(outcome.verdict, StatementVerdict::kInterrupted);
  // Left alone, this start and Consequence examine seven boxes, as in WorkStackIsLastInFirstOut.
  EXPECT_EQ(g_mapped.size(), 3u) << "the bisection went on after the interrupt";
  EXPECT_EQ(ResultEntries(), std::vector<std::string>{"Case1.ps"}) << "temporaries or new files left";
  EXPECT_EQ(ReadFile("Result/Case1.ps"), "complete file of an earlier run\n");
}

TEST_F(DriverMechanicsTest, ProvedStatementWhoseDrawingDoesNotFitReportsIncompleteFiles) {
  // 8191 boxes: drawing 1 holds 4096 box lines (far above the limit), the
  // statistics file a few bytes.
  g_start = SearchingArea(INTERVAL(0.0, 1.0), INTERVAL(0.0, 1.0));
  RunSettings settings;
  StatementOutcome outcome;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  {
    const FileSizeLimit limit(100000);
    // Halving 1 six times gives exactly 1/64, which <= accepts: 64 * 64 = 4096 settled boxes and
    // 4095 cuts make 8191.
    outcome = ProveStatement(IdentityMap, StartBox,
                             {Always, [](SearchingArea image) { return Diam(image(1)) <= 1.0 / 64 && Diam(image(2)) <= 1.0 / 64; }},
                             "Case", 0, settings);
  }
  const std::string errors = testing::internal::GetCapturedStderr();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(outcome.proved()) << "the verdict does not depend on the files";
  EXPECT_FALSE(outcome.files_complete);
  EXPECT_NE(out.find("Hiba\n"), std::string::npos);
  EXPECT_NE(errors.find("pendulum_proof: cannot write Result/Case1.ps: File too large\n"), std::string::npos) << errors;
  const std::vector<std::string> left = ResultEntries();
  EXPECT_EQ(std::count(left.begin(), left.end(), "Case1.ps"), 0);
  for (const std::string& name : left) EXPECT_EQ(name.find("partial"), std::string::npos) << name;
  EXPECT_EQ(Lines("Result/Case_dat.txt")[1], "Number of interval:8191");
}

}  // namespace
