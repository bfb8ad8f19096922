// The starting box and the ten Conditions.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "catalogue/cond_cons.h"

namespace {

using Condition = bool (*)(SearchingArea);

TEST(StartingArea, ExactBoundsAndAFreshBoxEachCall) {
  SearchingArea first = PendulumStartingArea();
  ASSERT_EQ(Dimension(first), 2);
  EXPECT_EQ(first(1).inf, 0.0);
  EXPECT_EQ(first(1).sup, 6.28);
  EXPECT_EQ(first(2).inf, -2.0);
  EXPECT_EQ(first(2).sup, 2.0);
  // Overwrites the returned box, so the next line fails if both calls share one object.
  first(1) = INTERVAL(100.0);
  EXPECT_EQ(PendulumStartingArea()(1).inf, 0.0);
}

// One box and the answer of each Condition for it.
struct ConditionCase {
  std::string name;
  INTERVAL x, v;
  // Expected answers of 11, 12, 13, 21, 22, 23, 31, 32, 33, 4.
  std::vector<bool> expected;
};

// Test names and failure messages show the case by its name.
void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }

// The order must match the columns of expected, since the test pairs the two by index.
const Condition kConditions[] = {PendulumCondition11, PendulumCondition12, PendulumCondition13,
                                 PendulumCondition21, PendulumCondition22, PendulumCondition23,
                                 PendulumCondition31, PendulumCondition32, PendulumCondition33,
                                 PendulumCondition4};

// In the row "across side BC of L" the ones stand at indexes 0, 6 and 9, which are Conditions 11,
// 31 and 4. The last two rows differ only in the lower v bound, -0.208 against -0.2079, and so pin
// corner A2 between these values from above.
const std::vector<ConditionCase> kConditionCases = {
    {"far left of the strip", INTERVAL(-3.0, -2.0), INTERVAL(-2.0, 2.0), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"the whole strip", INTERVAL(0.0, 6.28), INTERVAL(-2.0, 2.0), {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"across side BC of L", INTERVAL(2.1, 2.14), INTERVAL(-0.38, -0.34), {1, 0, 0, 0, 0, 0, 1, 0, 0, 1}},
    {"across side AD of M", INTERVAL(2.59, 2.61), INTERVAL(0.02, 0.03), {0, 1, 0, 0, 0, 0, 0, 1, 0, 1}},
    {"across side AD of R", INTERVAL(3.29, 3.31), INTERVAL(0.57, 0.59), {0, 0, 1, 0, 0, 0, 0, 0, 1, 1}},
    {"across side AD of L", INTERVAL(1.1, 1.12), INTERVAL(-1.18, -1.16), {0, 0, 0, 1, 0, 0, 1, 0, 0, 1}},
    {"across side BC of M", INTERVAL(2.63, 2.65), INTERVAL(0.05, 0.06), {0, 0, 0, 0, 1, 0, 0, 1, 0, 1}},
    {"across side BC of R", INTERVAL(4.10, 4.12), INTERVAL(1.22, 1.24), {0, 0, 0, 0, 0, 1, 0, 0, 1, 1}},
    {"inside C1 only", INTERVAL(2.2, 2.21), INTERVAL(-0.2, -0.19), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"inside C2 only", INTERVAL(3.0, 3.01), INTERVAL(0.4, 0.41), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"inside L, touching no side", INTERVAL(1.5, 1.51), INTERVAL(-0.8, -0.79), {0, 0, 0, 0, 0, 0, 1, 0, 0, 1}},
    {"touching corner A2 from above", INTERVAL(1.97, 1.98), INTERVAL(-0.208, -0.1), {1, 0, 0, 0, 0, 0, 1, 0, 0, 1}},
    {"just above corner A2", INTERVAL(1.97, 1.98), INTERVAL(-0.2079, -0.1), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

class ConditionTable : public ::testing::TestWithParam<ConditionCase> {};

// Runs all ten Conditions on each row, so a row also checks which Conditions must stay false.
TEST_P(ConditionTable, AllTenConditions) {
  const ConditionCase& c = GetParam();
  SCOPED_TRACE(c.name);
  for (int i = 0; i < 10; ++i) {
    // The index in the message counts from 0 in kConditions: index 3 is Condition 21.
    EXPECT_EQ(kConditions[i](SearchingArea(c.x, c.v)), c.expected[i]) << "condition index " << i;
  }
}

// Test names may hold only letters, digits and underscores, so the row's number is used; the row
// names contain spaces.
INSTANTIATE_TEST_SUITE_P(Cases, ConditionTable, ::testing::ValuesIn(kConditionCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Condition 4 is the disjunction of the three Conditions of statement 3.
TEST(Condition4, IsTheDisjunctionOfStatement3) {
  // A fixed seed repeats the same generator sequence on each run, so a failure can be reproduced.
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> x(0.5, 5.0), v(-1.6, 1.5), w(0.0, 0.3);
  int hits = 0;
  for (int i = 0; i < 3000; ++i) {
    const double x0 = x(rng), v0 = v(rng);
    // Each side gets its own random width of up to 0.3, so the boxes range from nearly points to
    // wide ones.
    const SearchingArea box(INTERVAL(x0, x0 + w(rng)), INTERVAL(v0, v0 + w(rng)));
    const bool any = PendulumCondition31(box) || PendulumCondition32(box) || PendulumCondition33(box);
    EXPECT_EQ(PendulumCondition4(box), any);
    hits += any;
  }
  // Guards against an empty check: if nearly all boxes gave the same answer, the equality above
  // would show little. Of 3000 boxes, between 101 and 2899 must hit.
  EXPECT_GT(hits, 100);
  EXPECT_LT(hits, 2900);
}

}  // namespace
