// Proof on small starting boxes with the real time map, Conditions and
// Consequences: counters, statistics file, drawings and console report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "catalogue/cond_cons.h"
#include "catalogue/figures.h"
#include "draw/draw_io.h"
#include "flow/flow_map.h"
#include "proof/proof.h"
#include "proof/prove_statement.h"
#include "tests/proof/certificate_reader.h"
#include "tests/proof/proof_fixture.h"

namespace {

// ProveStatement gets its starting box from a function without arguments, so the box travels
// through this global: Run stores it, StartBox hands it back, and RecordingMap notes each box the
// prover asks to have mapped. A test then checks that record against the files under Result and
// the captured output. Expected figures are drawn through DrawIO itself and compared as text
// lines.
SearchingArea g_start;
SearchingArea StartBox() { return g_start; }

// One entry per mapping call, in call order, so the size is the number of boxes examined. Calling
// Map directly adds nothing here, which lets a test compute an image without disturbing the count.
std::vector<SearchingArea> g_mapped;
SearchingArea RecordingMap(SearchingArea box, int param, int display) {
  g_mapped.push_back(box);
  return Map(box, param, display);
}

// Boxes across side BC of L (from A2 to D2), where Condition 11 holds.
const SearchingArea kOnSideBC(INTERVAL(2.1, 2.14), INTERVAL(-0.38, -0.34));
// Encloses kOnSideBC in both coordinates, but at 0.35 by 0.37 it is too wide to be settled whole,
// so a run on it has to cut.
const SearchingArea kAroundSideBC(INTERVAL(1.95, 2.3), INTERVAL(-0.55, -0.18));
// Far left of the strip: every Condition fails.
const SearchingArea kFarLeft(INTERVAL(-3.0, -2.0), INTERVAL(-2.0, 2.0));
// Narrower than the smallness threshold, around the point (2.118, -0.362) of
// side BC of L.
const SearchingArea kTinyOnSideBC(INTERVAL(2.118 - 2.5e-6, 2.118 + 2.5e-6), INTERVAL(-0.362 - 2.5e-6, -0.362 + 2.5e-6));

class RealStatementTest : public ProofFilesTest {
 protected:
  // GoogleTest calls this once, before the first test of the suite, so Init is not repeated for
  // each test.
  static void SetUpTestSuite() { Init(); }

  void SetUp() override {
    ProofFilesTest::SetUp();
    // The record is a global that outlives the fixture object. Without this, boxes from an earlier
    // test in the same process would be added to the counts.
    g_mapped.clear();
  }

  // Proves with the recording map under the name "T"; keeps standard output.
  bool Run(const SearchingArea& start, bool (*condition)(SearchingArea), bool (*consequence)(SearchingArea)) {
    // Must be set before ProveStatement runs, because StartBox reads it during that call.
    g_start = start;
    testing::internal::CaptureStdout();
    const bool verdict = ProveStatement(RecordingMap, StartBox, condition, consequence, "T", 0);
    stdout_ = testing::internal::GetCapturedStdout();
    return verdict;
  }

  // The lines DrawIO writes for the given figures, in order.
  template <typename... Shapes>
  std::vector<std::string> Expected(const Shapes&... figures) {
    {
      // The inner block ends the life of out before Figures opens the same file, so the reader
      // does not depend on text still held by the writer.
      DrawIO out("expected.ps");
      (out << ... << figures);
    }
    // Figures drops the five header lines, so element 0 is the first shape passed in. A single box
    // gives one line, which is why callers take Expected(box)[0].
    return Figures("expected.ps");
  }

  std::vector<std::string> Strip() { return Expected(L, C1, M, C2, R); }
  std::vector<std::string> StripAndTurns() {
    return Expected(L, C1, M, C2, R, L1, C11, M1, C21, R1, L2, C12, M2, C22, R2);
  }

  // Statistics file without its processor-time line, which is checked for form only.
  std::string CountsInStatistics() {
    // Kept in a named variable because the match results point into it; the returned string is
    // copied out before it goes away.
    const std::string text = ReadFile("Result/T_dat.txt");
    std::smatch m;
    // regex_match has to cover the whole file, and [^]* matches line ends too, so the group takes
    // all that follows the first line. On a mismatch the file's text is returned behind "bad: ",
    // so the failing comparison shows it.
    if (!std::regex_match(text, m, std::regex("CPU time \\(sec\\):[0-9]+\n([^]*)"))) return "bad: " + text;
    return m[1];
  }

  std::string stdout_;
};

TEST_F(RealStatementTest, BoxOutsideTheConditionIsSettledAtOnce) {
  // Guards the premise: if the Condition held here, the rest of the test would exercise another
  // path.
  ASSERT_FALSE(PendulumCondition11(kFarLeft));
  EXPECT_TRUE(Run(kFarLeft, PendulumCondition11, PendulumConsequence11));
  // The box is mapped once even though the Condition fails on it. No cut is made, hence the depth
  // of 0 in the statistics.
  EXPECT_EQ(g_mapped.size(), 1u);
  EXPECT_EQ(CountsInStatistics(), "Number of interval:1\nMaxdepth:0\n\n");
  std::vector<std::string> all = Strip();
  // A box settled because the Condition fails appears in drawing 1 only. Drawing 2 and the image
  // drawings keep just their fixed figures.
  all.push_back(Expected(kFarLeft)[0]);
  EXPECT_EQ(Figures("Result/T1.ps"), all);
  EXPECT_EQ(Figures("Result/T2.ps"), Strip());
  EXPECT_EQ(Figures("Result/T3.ps"), StripAndTurns());
  EXPECT_EQ(Figures("Result/T3_10.ps"), StripAndTurns());
}

TEST_F(RealStatementTest, BoxWhoseImageSatisfiesTheConsequenceIsSettledAtOnce) {
  EXPECT_TRUE(Run(kOnSideBC, PendulumCondition11, PendulumConsequence11));
  ASSERT_EQ(g_mapped.size(), 1u);
  EXPECT_EQ(CountsInStatistics(), "Number of interval:1\nMaxdepth:0\n\n");
  // Uses Map with the arguments 1 and 0 to get the image that the prover should have drawn.
  const SearchingArea image = Map(kOnSideBC, 1, 0);
  EXPECT_EQ(Drawn("Result/T1.ps", kStripFigures), Expected(kOnSideBC));
  EXPECT_EQ(Drawn("Result/T2.ps", kStripFigures), Expected(kOnSideBC));
  EXPECT_EQ(Drawn("Result/T3.ps", kStripAndTurnsFigures), Expected(image));
  // Thinning takes the images with index 1, 11, 21 and so on, counted from 0, so a single image
  // leaves this drawing with its fixed figures only.
  EXPECT_EQ(Figures("Result/T3_10.ps"), StripAndTurns()) << "the first image is not thinned in";
}

TEST_F(RealStatementTest, RunWithCutsExaminesTwiceTheCutsPlusOne) {
  EXPECT_TRUE(Run(kAroundSideBC, PendulumCondition11, PendulumConsequence11));
  const std::vector<std::string> settled = Drawn("Result/T1.ps", kStripFigures);
  // Each cut replaces one box by two, so n cuts give n + 1 settled boxes and 2n + 1 examined ones.
  // With 3 cuts, for instance, 4 boxes are settled and 7 are mapped.
  const std::size_t cuts = settled.size() - 1;  // every cut adds one leaf to the tree of boxes
  ASSERT_GE(cuts, 1u);
  EXPECT_EQ(g_mapped.size(), 2 * cuts + 1);
  const std::vector<std::string> lines = Lines("Result/T_dat.txt");
  // Processor time, number of intervals, depth, and the empty line that ends the file.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "Number of interval:" + std::to_string(2 * cuts + 1));
  ASSERT_EQ(lines[2].rfind("Maxdepth:", 0), 0u);
  // "Maxdepth:" has 9 characters, so the number starts at index 9. The first cut alone leaves two
  // halves waiting, which makes 2 the least possible value once anything was cut.
  EXPECT_GE(std::stoi(lines[2].substr(9)), 2);

  SearchingArea lower, upper;
  kAroundSideBC.Cut(lower, upper);
  ASSERT_GE(g_mapped.size(), 2u);
  EXPECT_EQ(Text(g_mapped[1]), Text(upper)) << "the upper half comes next";

  // Boxes in drawing 2 are the settled boxes on which the Condition holds, in
  // the same order; drawing 3 holds one image for each.
  std::vector<std::string> expected_condition_boxes;
  // g_mapped also holds the boxes that were cut. Looking each one up among the settled lines
  // leaves those out while keeping the order of examination.
  for (const SearchingArea& box : g_mapped) {
    const std::string line = Expected(box)[0];
    if (PendulumCondition11(box) && std::find(settled.begin(), settled.end(), line) != settled.end())
      expected_condition_boxes.push_back(line);
  }
  EXPECT_EQ(Drawn("Result/T2.ps", kStripFigures), expected_condition_boxes);
  EXPECT_EQ(Drawn("Result/T3.ps", kStripAndTurnsFigures).size(), expected_condition_boxes.size());
}

TEST_F(RealStatementTest, ThinnedDrawingHoldsImagesOneElevenTwentyOne) {
  EXPECT_TRUE(Run(PendulumStartingArea(), PendulumCondition22, PendulumConsequence22));
  const std::vector<std::string> images = Drawn("Result/T3.ps", kStripAndTurnsFigures);
  // Twelve images are the fewest that include index 11, the second one the thinning keeps. With
  // fewer, the step of ten would go untested.
  ASSERT_GE(images.size(), 12u) << "the box is too easy to show the second thinned image";
  std::vector<std::string> every_tenth;
  for (std::size_t i = 1; i < images.size(); i += 10) every_tenth.push_back(images[i]);
  EXPECT_EQ(Drawn("Result/T3_10.ps", kStripAndTurnsFigures), every_tenth);
}

TEST_F(RealStatementTest, SmallOpenBoxFailsWithBothBoxesOnStdout) {
  // Consequence 21 asks for the opposite side of D2 from Consequence 11, so it
  // cannot hold on images of boxes across side BC of L.
  EXPECT_FALSE(Run(kTinyOnSideBC, PendulumCondition11, PendulumConsequence21));
  ASSERT_EQ(g_mapped.size(), 1u);
  // Computed after the run, so whatever Map may print here is not part of stdout_.
  const SearchingArea image = Map(kTinyOnSideBC, 1, 0);
  const std::string report = Text(kTinyOnSideBC) + "\n" + Text(image) + "\n\n";
  // Without this check a shorter output would make the subtraction below wrap around, and substr
  // would throw instead of reporting a failure.
  ASSERT_GE(stdout_.size(), report.size());
  // Only the end of the output is compared, since other text may come before the report.
  EXPECT_EQ(stdout_.substr(stdout_.size() - report.size()), report);
  // The counters are written for a proved statement only; after a failure the statistics file has
  // no text.
  EXPECT_EQ(ReadFile("Result/T_dat.txt"), "");
  EXPECT_EQ(Figures("Result/T1.ps"), Strip()) << "the failing box is not drawn";
  EXPECT_EQ(Figures("Result/T2.ps"), Strip());
  EXPECT_EQ(Figures("Result/T3.ps"), StripAndTurns());
  EXPECT_EQ(Figures("Result/T3_10.ps"), StripAndTurns());
}

TEST_F(RealStatementTest, SmallOpenBoxEndsTheRunWithBoxesStillStacked) {
  // Cut once along the angle into two small halves; the upper half fails
  // before the lower half is looked at.
  const SearchingArea start(INTERVAL(2.118 - 7.5e-6, 2.118 + 7.5e-6), INTERVAL(-0.362 - 2.5e-6, -0.362 + 2.5e-6));
  // The box is 1.5e-5 wide in the first coordinate, above the smallness threshold. Its halves are
  // 7.5e-6 wide and count as small, so an open half ends the run instead of being cut again.
  ASSERT_FALSE(start.Small());
  SearchingArea lower, upper;
  start.Cut(lower, upper);
  ASSERT_TRUE(PendulumCondition11(lower) && PendulumCondition11(upper));
  EXPECT_FALSE(Run(start, PendulumCondition11, PendulumConsequence21));
  // The starting box and its upper half. A third entry would mean the run went on to the lower
  // half after the failure.
  ASSERT_EQ(g_mapped.size(), 2u);
  EXPECT_EQ(Text(g_mapped[1]), Text(upper));
}

TEST_F(RealStatementTest, WideBoxWithoutImageIsCutNotSettled) {
  const SearchingArea start = PendulumStartingArea();
  testing::internal::CaptureStdout();
  // An image of dimension 0 is how the time map reports that it found no enclosure. The capture
  // around the call keeps its messages out of the test output.
  const bool no_image = Dimension(Map(start, 1, 0)) == 0;
  testing::internal::GetCapturedStdout();
  if (!no_image) GTEST_SKIP() << "the time map now encloses the image of the whole starting box";

  EXPECT_TRUE(Run(start, PendulumCondition11, PendulumConsequence11));
  EXPECT_NE(stdout_.find("Eroor\n"), std::string::npos);
  SearchingArea lower, upper;
  start.Cut(lower, upper);
  // The starting box and at least both of its halves.
  ASSERT_GE(g_mapped.size(), 3u);
  EXPECT_EQ(Text(g_mapped[1]), Text(upper));
  const std::vector<std::string> settled = Drawn("Result/T1.ps", kStripFigures);
  // A missing image must not count as settled, so the starting box may not be among the drawn
  // boxes.
  EXPECT_EQ(std::find(settled.begin(), settled.end(), Expected(start)[0]), settled.end());
  // The same tree count seen from the settled boxes: 4 of them mean 7 examined.
  EXPECT_EQ(g_mapped.size(), 2 * settled.size() - 1);
}

struct NoResultCase {
  const char* what;
  SearchingArea start;
  bool (*consequence)(SearchingArea);
  bool verdict;
  std::vector<std::string> files;  // every file the call tries to write, in order
};

TEST_F(RealStatementTest, WithoutResultDirectoryEveryFileSaysHibaOnce) {
  // Undoes what SetUp created, so that opening any output file fails.
  std::filesystem::remove_all("Result");
  const std::vector<std::string> five = {"T_dat.txt", "T1.ps", "T2.ps", "T3.ps", "T3_10.ps"};
  std::vector<std::string> six = five;
  six.push_back("T.cert");  // only a proved statement has a certificate
  const NoResultCase cases[] = {
      {"settled", kOnSideBC, PendulumConsequence11, true, six},
      {"failing", kTinyOnSideBC, PendulumConsequence21, false, five},
  };
  for (const NoResultCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStderr();
    // The verdict must not depend on whether the files could be written.
    EXPECT_EQ(Run(c.start, PendulumCondition11, c.consequence), c.verdict);
    const std::string errors = testing::internal::GetCapturedStderr();
    std::istringstream out(stdout_);
    int hiba = 0;
    // Adds one for each output line that is exactly "Hiba"; longer lines containing the word do
    // not count.
    for (std::string line; std::getline(out, line);) hiba += line == "Hiba";
    EXPECT_EQ(hiba, static_cast<int>(c.files.size()));
    std::string expected_errors;
    for (const std::string& file : c.files) {
      expected_errors += "pendulum_proof: cannot create Result/" + file + ": No such file or directory\n";
    }
    EXPECT_EQ(errors, expected_errors);
    // The program reports the missing directory but does not create it.
    EXPECT_FALSE(std::filesystem::exists("Result"));
  }
}

TEST_F(RealStatementTest, ProofMapsWithTheRealTimeMap) {
  g_start = kOnSideBC;
  // A writable array, because Proof takes the name as a plain char pointer.
  char name[] = "P";
  testing::internal::CaptureStdout();
  EXPECT_TRUE(Proof(StartBox, PendulumCondition11, PendulumConsequence11, name, 0));
  testing::internal::GetCapturedStdout();
  // Proof takes no map argument and so bypasses RecordingMap; the drawn image is the evidence that
  // the real time map was used.
  EXPECT_EQ(Drawn("Result/P3.ps", kStripAndTurnsFigures), Expected(Map(kOnSideBC, 1, 0)));
}

TEST_F(RealStatementTest, NothingOnStderrWhenItIsNotATerminal) {
  // The capture redirects standard error to a file, which is what makes it something other than a
  // terminal during the run.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(Run(kOnSideBC, PendulumCondition11, PendulumConsequence11));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace

namespace {

// Compares the four end points as numbers, without tolerance, so differences that printed text
// could round away still show.
bool SameBox(const SearchingArea& a, const SearchingArea& b) {
  return a(1).inf == b(1).inf && a(1).sup == b(1).sup && a(2).inf == b(2).inf && a(2).sup == b(2).sup;
}

TEST_F(RealStatementTest, CertificateRebuildsEveryExaminedBoxAndTheDrawnLeaves) {
  const SearchingArea start = PendulumStartingArea();
  ASSERT_TRUE(Run(start, PendulumCondition11, PendulumConsequence11));
  const std::string text = ReadFile("Result/T.cert");
  // rfind with position 0 matches only at the start of the text. The root is [0, 6.28] by [-2, 2],
  // and the first cut is in coordinate 1 at 3.14: the same hexadecimal digits with the exponent
  // one lower.
  EXPECT_EQ(text.rfind("pendulum-certificate 1\nstatement T\nroot 0x0p+0 0x1.91eb851eb851fp+2 -0x1p+1 0x1p+1\n"
                       "cut 1 0x1.91eb851eb851fp+1\n",
                       0),
            0u)
      << text.substr(0, 200);
  const ReadCertificate cert = ParseCertificate(text);
  ASSERT_EQ(cert.error, "");
  EXPECT_EQ(cert.statement, "T");

  // The tree, rebuilt from the records alone, gives the boxes the prover
  // mapped, bit for bit and in the same order.
  ASSERT_EQ(cert.nodes.size(), g_mapped.size());
  for (std::size_t i = 0; i < g_mapped.size(); ++i) {
    EXPECT_TRUE(SameBox(cert.nodes[i].box, g_mapped[i])) << i << ": " << Text(cert.nodes[i].box);
  }
  std::vector<std::string> leaves, consequence_leaves;
  std::size_t max_stack = 0;
  for (const CertificateNode& node : cert.nodes) {
    if (node.kind == "cut") {
      // Stack size right after a cut; the largest one has to equal the Maxdepth of the statistics
      // file.
      max_stack = std::max(max_stack, node.stack_after);
      continue;
    }
    leaves.push_back(Expected(node.box)[0]);
    if (node.kind == "consequence") consequence_leaves.push_back(Expected(node.box)[0]);
    // A settled box is a "consequence" record exactly when the Condition holds on it; otherwise it
    // was settled by the Condition failing.
    EXPECT_EQ(node.kind == "consequence", PendulumCondition11(node.box)) << Text(node.box);
  }
  EXPECT_EQ(leaves, Drawn("Result/T1.ps", kStripFigures));
  EXPECT_EQ(consequence_leaves, Drawn("Result/T2.ps", kStripFigures));
  EXPECT_EQ(Lines("Result/T_dat.txt")[2], "Maxdepth:" + std::to_string(max_stack));
}

TEST_F(RealStatementTest, FailedStatementHasNoCertificateNotEvenAnEarlierOne) {
  {
    // Leaves a certificate from a supposed earlier run. The block closes the stream before the
    // prover starts.
    std::ofstream earlier("Result/T.cert");
    earlier << "pendulum-certificate 1\n";
  }
  EXPECT_FALSE(Run(kTinyOnSideBC, PendulumCondition11, PendulumConsequence21));
  // A certificate left in place would claim a proof that the latest run did not find.
  EXPECT_FALSE(std::filesystem::exists("Result/T.cert"));
  EXPECT_EQ(ReadFile("Result/T_dat.txt"), "");
  EXPECT_TRUE(std::filesystem::exists("Result/T1.ps"));
}

}  // namespace
