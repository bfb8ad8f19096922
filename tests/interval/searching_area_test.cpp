// SearchingArea: the widest side, the halving along it and the smallness test
// on one table of boxes. Every row is also checked for the properties that
// hold for any box: Cut leaves the box alone, both halves share the split
// point Mid, the other component is copied, and the outputs are replaced
// whether they were empty or not.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "interval/searching_area.h"
#include "tests/interval/test_format.h"

namespace {

const double kNaN = std::nan("");
const double kUlp1 = std::ldexp(1.0, -52);

std::string Text(const SearchingArea& b) { return Hex(b(1)) + "x" + Hex(b(2)); }

struct BoxCase {
  const char* name;
  SearchingArea box;
  int widest;
  bool small;
  bool check_halves;  // false where the halves hold NaN
  SearchingArea lower, upper;
};

const INTERVAL kNaNInterval = INTERVAL::FromBounds(kNaN, kNaN);

const BoxCase kBoxCases[] = {
    {"starting box", {INTERVAL(0, 6.28), INTERVAL(-2, 2)}, 1, false, true,
     {INTERVAL(0, 3.14), INTERVAL(-2, 2)}, {INTERVAL(3.14, 6.28), INTERVAL(-2, 2)}},
    {"equal sides cut the angle", {INTERVAL(0, 1), INTERVAL(5, 6)}, 1, false, true,
     {INTERVAL(0, 0.5), INTERVAL(5, 6)}, {INTERVAL(0.5, 1), INTERVAL(5, 6)}},
    {"velocity wider", {INTERVAL(0, 1), INTERVAL(0, 3)}, 2, false, true,
     {INTERVAL(0, 1), INTERVAL(0, 1.5)}, {INTERVAL(0, 1), INTERVAL(1.5, 3)}},
    {"negative angle, velocity wider", {INTERVAL(-3, -1), INTERVAL(-10, 10)}, 2, false, true,
     {INTERVAL(-3, -1), INTERVAL(-10, 0)}, {INTERVAL(-3, -1), INTERVAL(0, 10)}},
    {"both sides 9.9e-6", {INTERVAL(0, 9.9e-6), INTERVAL(0, 9.9e-6)}, 1, true, true,
     {INTERVAL(0, 4.95e-6), INTERVAL(0, 9.9e-6)}, {INTERVAL(4.95e-6, 9.9e-6), INTERVAL(0, 9.9e-6)}},
    {"widest side exactly 1e-05", {INTERVAL(0, 1e-05), INTERVAL(2, 2)}, 1, false, true,
     {INTERVAL(0, 5e-06), INTERVAL(2, 2)}, {INTERVAL(5e-06, 1e-05), INTERVAL(2, 2)}},
    {"sides 0 and 2e-05", {INTERVAL(3, 3), INTERVAL(0, 2e-05)}, 2, false, true,
     {INTERVAL(3, 3), INTERVAL(0, 1e-05)}, {INTERVAL(3, 3), INTERVAL(1e-05, 2e-05)}},
    {"both sides degenerate", {INTERVAL(1, 1), INTERVAL(2, 2)}, 1, true, true,
     {INTERVAL(1, 1), INTERVAL(2, 2)}, {INTERVAL(1, 1), INTERVAL(2, 2)}},
    // The midpoint of two adjacent doubles rounds up onto the upper end; Hull
    // keeps both halves well formed.
    {"adjacent doubles", {INTERVAL(1, 1 + kUlp1), INTERVAL(0, 0)}, 1, true, true,
     {INTERVAL(1, 1 + kUlp1), INTERVAL(0, 0)}, {INTERVAL(1 + kUlp1, 1 + kUlp1), INTERVAL(0, 0)}},
    {"NaN first diameter", {kNaNInterval, INTERVAL(0, 1)}, 1, false, false, {}, {}},
    {"NaN second diameter", {INTERVAL(0, 1), kNaNInterval}, 1, false, false, {}, {}},
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class SearchingAreaCases : public ::testing::TestWithParam<BoxCase> {};

TEST_P(SearchingAreaCases, WidestSideAndSmallness) {
  const BoxCase& c = GetParam();
  EXPECT_EQ(c.box.GetMaxDim(), c.widest);
  EXPECT_EQ(c.box.Small(), c.small);
}

TEST_P(SearchingAreaCases, CutHalvesAlongTheWidestSide) {
  const BoxCase& c = GetParam();
  const std::string before = Text(c.box);
  SearchingArea lower, upper;  // empty outputs
  c.box.Cut(lower, upper);
  SearchingArea lower2(INTERVAL(7, 8), INTERVAL(7, 8)), upper2(INTERVAL(9, 9), INTERVAL(9, 9));  // non-empty
  c.box.Cut(lower2, upper2);
  EXPECT_EQ(Text(c.box), before) << "Cut changed the box";
  EXPECT_EQ(Dimension(lower), 2);
  EXPECT_EQ(Dimension(upper), 2);
  EXPECT_EQ(Text(lower2), Text(lower));
  EXPECT_EQ(Text(upper2), Text(upper));
  if (!c.check_halves) return;
  EXPECT_EQ(Text(lower), Text(c.lower));
  EXPECT_EQ(Text(upper), Text(c.upper));
  const int i = c.widest, other = 3 - i;
  const double m = Mid(c.box(i));
  EXPECT_EQ(lower(i).sup, m);
  EXPECT_EQ(upper(i).inf, m);
  EXPECT_EQ(lower(i).inf, c.box(i).inf);
  EXPECT_EQ(upper(i).sup, c.box(i).sup);
  EXPECT_EQ(Hex(lower(other)), Hex(c.box(other)));
  EXPECT_EQ(Hex(upper(other)), Hex(c.box(other)));
}

INSTANTIATE_TEST_SUITE_P(Boxes, SearchingAreaCases, ::testing::ValuesIn(kBoxCases));

// A midpoint that is not exact: the shared point is Mid's upward rounding.
TEST(SearchingAreaCut, InexactSplitPointIsSharedByBothHalves) {
  const SearchingArea box(INTERVAL(0.1, 0.3), INTERVAL(0, 0.1));
  SearchingArea lower, upper;
  box.Cut(lower, upper);
  const double m = 0.1 + (0.3 - 0.1) * 0.5;  // round-to-nearest, for comparison
  EXPECT_EQ(lower(1).sup, upper(1).inf);
  EXPECT_GE(lower(1).sup, m);
  EXPECT_EQ(lower(1).sup, Mid(box(1)));
}

TEST(SearchingAreaEpsilon, StartsAt1e05AndIsTheThresholdSmallReads) {
  EXPECT_EQ(SearchingAreaEps, 1e-05);
  const SearchingArea box(INTERVAL(0, 0.5), INTERVAL(0, 0.25));
  EXPECT_FALSE(box.Small());
  const double saved = SearchingAreaEps;
  SearchingAreaEps = 1.0;
  EXPECT_TRUE(box.Small());
  SearchingAreaEps = saved;
}

}  // namespace
