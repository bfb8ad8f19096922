// The verdict on one box: an image is evidence for the Consequence only when
// it has two components and every bound is a finite number.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "proof/bisection.h"

namespace {

// Feeds JudgeBox hand-made images and checks its verdict for a wide and a small box. The same
// unsettled image must give kCut for the wide box and kFailed for the small one. AcceptAll counts
// its calls in g_consequence_calls, which the tests reset first, so a count of 0 proves that the
// Consequence was never consulted.
int g_consequence_calls = 0;
bool Always(SearchingArea) { return true; }
bool Never(SearchingArea) { return false; }
bool AcceptAll(SearchingArea) {
  ++g_consequence_calls;
  return true;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

const SearchingArea kWideBox(INTERVAL(0.0, 1.0), INTERVAL(0.0, 1.0));
const SearchingArea kSmallBox(INTERVAL(0.0, 5e-6), INTERVAL(0.0, 5e-6));

// An image [0.25, 0.5] x [0.25, 0.5] with one bound replaced.
SearchingArea ImageWithBound(int component, bool upper, double value) {
  SearchingArea image(INTERVAL(0.25, 0.5), INTERVAL(0.25, 0.5));
  // A reference into the image, so the assignment below changes the image itself.
  INTERVAL& x = image(component);
  (upper ? x.sup : x.inf) = value;
  return image;
}

struct NoEvidenceCase {
  std::string name;
  SearchingArea image;
};

// Builds nine cases: the empty image, plus a NaN and an infinity at each of the four bounds.
std::vector<NoEvidenceCase> NoEvidenceCases() {
  std::vector<NoEvidenceCase> cases = {{"no image", SearchingArea()}};
  for (int component = 1; component <= 2; ++component) {
    for (bool upper : {false, true}) {
      const std::string where = "component " + std::to_string(component) + (upper ? " sup" : " inf");
      cases.push_back({"NaN at " + where, ImageWithBound(component, upper, kNaN)});
      // The sign follows the side, so the interval stays ordered and only its infinite bound can
      // disqualify it.
      cases.push_back({"infinity at " + where, ImageWithBound(component, upper, upper ? kInf : -kInf)});
    }
  }
  return cases;
}

TEST(JudgeBoxTest, ImageWithoutFiniteBoundsLeavesTheBoxOpen) {
  for (const NoEvidenceCase& c : NoEvidenceCases()) {
    g_consequence_calls = 0;
    EXPECT_EQ(JudgeBox(kWideBox, c.image, {Always, AcceptAll}), BoxVerdict::kCut) << c.name;
    EXPECT_EQ(JudgeBox(kSmallBox, c.image, {Always, AcceptAll}), BoxVerdict::kFailed) << c.name;
    EXPECT_EQ(g_consequence_calls, 0) << c.name << ": the Consequence was asked about it";
    // A failing Condition settles the box by itself, so the unusable image does not matter.
    EXPECT_EQ(JudgeBox(kWideBox, c.image, {Never, AcceptAll}), BoxVerdict::kConditionFails) << c.name;
  }
}

TEST(JudgeBoxTest, FiniteImageIsJudgedByTheConsequence) {
  // Huge but finite bounds still count as evidence: the test is finiteness, not size.
  const SearchingArea image(INTERVAL(-1e300, 1e300), INTERVAL(0.25, 0.5));
  g_consequence_calls = 0;
  EXPECT_EQ(JudgeBox(kSmallBox, image, {Always, AcceptAll}), BoxVerdict::kConsequenceHolds);
  EXPECT_EQ(g_consequence_calls, 1);
  EXPECT_EQ(JudgeBox(kWideBox, image, {Always, Never}), BoxVerdict::kCut);
  EXPECT_EQ(JudgeBox(kSmallBox, image, {Always, Never}), BoxVerdict::kFailed);
}

}  // namespace
