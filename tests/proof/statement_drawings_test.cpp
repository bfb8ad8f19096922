// The drawings of one statement from the examined boxes: a run over a box of
// parameters draws each state box once, whatever its parameter pieces, with
// the hull of their images; a box's lines are the same whether a worker
// prepared them or the drawing formats them itself.
#include "proof/statement_drawings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/proof/proof_fixture.h"

namespace {

// Components count from 1: the first two are the state, the third is c and the fourth A.
SearchingArea Box4(const SearchingArea& state, INTERVAL c, INTERVAL a) {
  INTERVAL_VECTOR b(4);
  b(1) = state(1);
  b(2) = state(2);
  b(3) = c;
  b(4) = a;
  return SearchingArea(b);
}

SearchingArea State(double x0, double x1, double v0, double v1) {
  return SearchingArea(INTERVAL(x0, x1), INTERVAL(v0, v1));
}

// The two c intervals meet at 0.1, so they are the halves of one cut of [0.099, 0.101]. A stays a
// single point and is never cut.
const INTERVAL kLowC(0.099, 0.1), kHighC(0.1, 0.101), kA(1.0);

// The image is left default for verdicts whose box comes without one, such as a cut box.
ExaminedBox Examined(const SearchingArea& box, BoxVerdict verdict, const SearchingArea& image = SearchingArea()) {
  ExaminedBox e;
  e.box = box;
  e.image = image;
  e.verdict = verdict;
  return e;
}

const SearchingArea kS1 = State(0.0, 0.5, 0.0, 0.25), kS2 = State(0.5, 1.0, 0.0, 0.25), kS3 = State(1.0, 2.0, 0.0, 1.0);
const SearchingArea kI1 = State(3.0, 3.5, -1.0, -0.5), kI2 = State(3.25, 4.0, -0.75, -0.25);
// Angles run from min(3.0, 3.25) to max(3.5, 4.0), velocities from min(-1.0, -0.75) to max(-0.5,
// -0.25). The hull differs from both images, so keeping just the first or the last image would not
// match it.
const SearchingArea kHull12 = State(3.0, 4.0, -1.0, -0.25);

// The boxes are listed in the order they are delivered. The three expected lists belong to the
// files T1, T2 and T3, and their order counts too.
struct DrawingCase {
  const char* what;
  bool parameters;
  std::vector<ExaminedBox> boxes;
  std::vector<SearchingArea> settled, condition, images;
};

// Expected lines are formatted by BoxLine itself, so a comparison tells which boxes were drawn and
// in what order, and does not pin the number format.
std::vector<std::string> BoxLines(const std::vector<SearchingArea>& boxes) {
  std::vector<std::string> lines;
  for (const SearchingArea& b : boxes) lines.push_back(BoxLine(b));
  return lines;
}

// Draws a list of examined boxes into files under Result and reads the box lines back from them.
class StatementDrawingsTest : public ProofFilesTest {
 protected:
  // Draws the boxes, prepared first as the parallel bisection's workers do or
  // not, as the one-thread bisection delivers them.
  static void Draw(const char* base, bool parameters, std::vector<ExaminedBox> boxes, bool prepared) {
    // The boxes arrive as a copy, so preparing them leaves the case's own list untouched for its
    // second pass.
    StatementDrawings drawings(std::string("Result/") + base, true, parameters);
    for (ExaminedBox& e : boxes) {
      if (prepared) drawings.Prepare(e);
      drawings.Add(e);
    }
    // The files are read only after Close has succeeded. A fatal assertion needs a function that
    // returns void, and it leaves Draw only, not the calling test.
    ASSERT_TRUE(drawings.Close());
  }
};

TEST_F(StatementDrawingsTest, EachStateBoxOnceWithTheHullOfItsPiecesImages) {
  // A box is settled once it ends in any verdict but a cut. It enters the condition drawing when
  // the Consequence was shown for at least one of its pieces, or for the box itself in a state
  // run. In the third case kS3 comes first but is cut, so its place is that of its later piece,
  // behind kS2 and kS1.
  const std::vector<DrawingCase> cases = {
      {"state run: every box with its own image, in order",
       false,
       {Examined(kS1, BoxVerdict::kConsequenceHolds, kI1), Examined(kS3, BoxVerdict::kCut),
        Examined(kS2, BoxVerdict::kConditionFails), Examined(kS3, BoxVerdict::kConsequenceHolds, kI2)},
       {kS1, kS2, kS3},
       {kS1, kS3},
       {kI1, kI2}},
      {"two pieces of one state box: drawn once, the hull of both images",
       true,
       {Examined(Box4(kS1, kLowC, kA), BoxVerdict::kConsequenceHolds, kI1),
        Examined(Box4(kS2, kLowC, kA), BoxVerdict::kConditionFails),
        Examined(Box4(kS1, kHighC, kA), BoxVerdict::kConsequenceHolds, kI2),
        Examined(Box4(kS2, kHighC, kA), BoxVerdict::kConditionFails)},
       {kS1, kS2},
       {kS1},
       {kHull12}},
      {"a cut piece draws nothing; the others keep the order of their first pieces",
       true,
       {Examined(Box4(kS3, kLowC, kA), BoxVerdict::kCut),
        Examined(Box4(kS2, kLowC, kA), BoxVerdict::kConsequenceHolds, kI2),
        Examined(Box4(kS1, kLowC, kA), BoxVerdict::kConsequenceHolds, kI1),
        Examined(Box4(kS3, kHighC, kA), BoxVerdict::kConsequenceHolds, kI1),
        Examined(Box4(kS2, kHighC, kA), BoxVerdict::kConsequenceHolds, kI2)},
       {kS2, kS1, kS3},
       {kS2, kS1, kS3},
       {kI2, kI1, kI1}},
      {"settled without its image first, then with it: once in each drawing",
       true,
       {Examined(Box4(kS1, kLowC, kA), BoxVerdict::kConditionFails),
        Examined(Box4(kS1, kHighC, kA), BoxVerdict::kConsequenceHolds, kI2)},
       {kS1},
       {kS1},
       {kI2}},
  };
  // Both passes write the same file names and must give the same lines, so anything left over from
  // the pass before would show as a difference.
  for (const DrawingCase& c : cases) {
    for (const bool prepared : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (prepared ? ", prepared" : ", formatted by the drawing"));
      Draw("T", c.parameters, c.boxes, prepared);
      EXPECT_EQ(Drawn("Result/T1.ps", kStripFigures), BoxLines(c.settled));
      EXPECT_EQ(Drawn("Result/T2.ps", kStripFigures), BoxLines(c.condition));
      EXPECT_EQ(Drawn("Result/T3.ps", kStripAndTurnsFigures), BoxLines(c.images));
    }
  }
}

// Each of the 25 state boxes has two pieces with overlapping images. For box i the hull spans
// angles from i to i + 1 and velocities from 2 to 4, which neither image does alone.
TEST_F(StatementDrawingsTest, MergedImagesAreThinnedInTheirOrder) {
  std::vector<ExaminedBox> boxes;
  std::vector<SearchingArea> hulls;
  for (int i = 0; i < 25; ++i) {
    const SearchingArea state = State(i, i + 1, 0.0, 1.0);
    const SearchingArea low = State(i, i + 0.5, 2.0, 3.0), high = State(i + 0.25, i + 1.0, 2.5, 4.0);
    boxes.push_back(Examined(Box4(state, kLowC, kA), BoxVerdict::kConsequenceHolds, low));
    boxes.push_back(Examined(Box4(state, kHighC, kA), BoxVerdict::kConsequenceHolds, high));
    hulls.push_back(State(i, i + 1.0, 2.0, 4.0));
  }
  Draw("T", true, boxes, true);
  EXPECT_EQ(Drawn("Result/T3.ps", kStripAndTurnsFigures), BoxLines(hulls));
  // The thinned file keeps every tenth image from the second on: 1, 11 and 21. The count runs over
  // the 25 merged hulls, not over the 50 images delivered.
  EXPECT_EQ(Drawn("Result/T3_10.ps", kStripAndTurnsFigures), BoxLines({hulls[1], hulls[11], hulls[21]}));
}

// The inner block destroys the drawings before the folder is examined, so files written on
// destruction would be noticed as well. is_empty throws if the folder itself is absent.
TEST_F(StatementDrawingsTest, DiscardedDrawingsLeaveNothing) {
  {
    StatementDrawings drawings("Result/T", true, true);
    drawings.Add(Examined(Box4(kS1, kLowC, kA), BoxVerdict::kConsequenceHolds, kI1));
    drawings.Discard();
  }
  EXPECT_TRUE(std::filesystem::is_empty("Result"));
}

}  // namespace
