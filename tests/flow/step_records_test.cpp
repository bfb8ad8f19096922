// The step records of one integration: determinism, time chain, and the a
// priori enclosures against high-precision trajectories.
#include <gtest/gtest.h>

#include "flow/solution.h"
#include "tests/flow/support/hp_pendulum.h"
#include "tests/flow/support/map_harness.h"

namespace {

// The three values go to BoxAround in this order: the two centre coordinates, then the radius.
struct BoxCase {
  double a, w, r;
};
// The radii run from 0 to 1e-2, so the tests that loop over this table meet a start without spread
// as well as wide ones.
const BoxCase kBoxes[] = {{0.5, 0.3, 0.0}, {2.4, -0.2, 5e-4}, {3.0, 1.0, 5e-3}, {1.0, 1.8, 1e-2}};

// std::to_string prints six decimals, so a radius of 5e-4 appears as 0.000500 in failure messages.
std::string Name(const BoxCase& c) {
  return "(" + std::to_string(c.a) + ", " + std::to_string(c.w) + ") r " + std::to_string(c.r);
}

// Compares endpoints exactly, without tolerance: a difference in the last bit counts as a change.
bool SameInterval(const INTERVAL& x, const INTERVAL& y) { return x.inf == y.inf && x.sup == y.sup; }

TEST(StepRecords, SameBoxTwiceGivesTheSameImageAndRecords) {
  for (const BoxCase& c : kBoxes) {
    const MapRun first = RunMap(BoxAround(c.a, c.w, c.r));
    // A copy is needed because the following runs refill the global Solutions.
    const std::vector<SOLUTION> records = Solutions;
    // State left behind in the shared solver by this unrelated box would show up as a difference
    // in the second run.
    RunMap(BoxAround(3.3, -1.0, 1e-3));  // something else in between
    const MapRun second = RunMap(BoxAround(c.a, c.w, c.r));
    // A failed run returns an image of dimension 0, so this must hold before components 1 and 2
    // are read.
    ASSERT_EQ(Dimension(first.image), 2) << Name(c);
    ASSERT_EQ(Dimension(second.image), 2) << Name(c);
    for (int i = 1; i <= 2; ++i) EXPECT_TRUE(SameInterval(first.image(i), second.image(i))) << Name(c);
    // Equal lengths make the index k valid in both vectors below.
    ASSERT_EQ(records.size(), Solutions.size()) << Name(c);
    for (size_t k = 0; k < records.size(); ++k) {
      EXPECT_TRUE(SameInterval(records[k].GetTcur(), Solutions[k].GetTcur())) << Name(c) << " step " << k;
      for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(SameInterval(records[k].TightEncl(i), Solutions[k].TightEncl(i))) << Name(c) << " step " << k;
        EXPECT_TRUE(SameInterval(records[k].InitEncl(i), Solutions[k].InitEncl(i))) << Name(c) << " step " << k;
      }
    }
  }
}

TEST(StepRecords, RecordsChainInTimeFromZeroToTwo) {
  for (const BoxCase& c : kBoxes) {
    RunMap(BoxAround(c.a, c.w, c.r));
    // front() and back() are undefined on an empty vector, so the test has to stop here.
    ASSERT_FALSE(Solutions.empty()) << Name(c);
    EXPECT_EQ(Solutions.front().GetTprev().inf, 0.0) << Name(c);
    EXPECT_EQ(Solutions.front().GetTprev().sup, 0.0) << Name(c);
    EXPECT_EQ(Solutions.back().GetTcur().inf, 2.0) << Name(c);
    EXPECT_EQ(Solutions.back().GetTcur().sup, 2.0) << Name(c);
    for (size_t k = 0; k < Solutions.size(); ++k) {
      // The strict inequality makes each step advance in time; together with the exact link to the
      // previous record, the steps cover 0 to 2 without gap or overlap.
      EXPECT_LT(Solutions[k].GetTprev().sup, Solutions[k].GetTcur().inf) << Name(c) << " step " << k;
      if (k > 0) {
        EXPECT_TRUE(SameInterval(Solutions[k].GetTprev(), Solutions[k - 1].GetTcur())) << Name(c);
      }
      EXPECT_EQ(Dimension(Solutions[k].GetInitEncl()), 3);
      EXPECT_EQ(Dimension(Solutions[k].GetTightEncl()), 3);
    }
  }
}

TEST(StepRecords, APrioriEnclosureHoldsTheTightEnclosuresAtBothEnds) {
  for (const BoxCase& c : kBoxes) {
    const SearchingArea box = BoxAround(c.a, c.w, c.r);
    RunMap(box);
    // Records carry time as component 1, so the box's components 1 and 2 become components 2 and 3
    // of the state.
    const INTERVAL start[3] = {INTERVAL(0.0), box(1), box(2)};
    for (size_t k = 0; k < Solutions.size(); ++k)
      for (int i = 1; i <= 3; ++i) {
        // The first step has no earlier record and starts from the box itself; later ones start
        // from the previous tight enclosure. The array counts from 0, TightEncl from 1.
        const INTERVAL before = k == 0 ? start[i - 1] : Solutions[k - 1].TightEncl(i);
        EXPECT_TRUE(Subset(before, Solutions[k].InitEncl(i))) << Name(c) << " step " << k << " comp " << i;
        EXPECT_TRUE(Subset(Solutions[k].TightEncl(i), Solutions[k].InitEncl(i))) << Name(c) << " step " << k;
      }
  }
}

// Trajectories from the corners and the centre of the box, followed with the
// high-precision integrator through every step: inside the a priori
// enclosure at interior times, inside the tight enclosure at the step end.
TEST(StepRecords, EnclosuresHoldHighPrecisionTrajectories) {
  for (const BoxCase& c : kBoxes) {
    const SearchingArea box = BoxAround(c.a, c.w, c.r);
    RunMap(box);
    const std::vector<SOLUTION> records = Solutions;
    // Corners come from the box's own endpoints, so rounding in centre plus or minus radius cannot
    // place a start outside it.
    const double starts[5][2] = {{c.a, c.w},
                                 {box(1).inf, box(2).inf},
                                 {box(1).inf, box(2).sup},
                                 {box(1).sup, box(2).inf},
                                 {box(1).sup, box(2).sup}};
    for (const auto& s : starts) {
      HpState y = HpStart(0.0, s[0], s[1]);
      for (size_t k = 0; k < records.size(); ++k) {
        const double t0 = records[k].GetTprev().sup, t1 = records[k].GetTcur().sup;
        for (double f : {0.3, 0.7}) {
          // Both fractions are measured from the state at the step start, which stays unchanged: a
          // step from 0.5 to 0.6 is probed at 0.53 and 0.57.
          const HpState mid = HpAdvance(y, f * (t1 - t0));
          for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(Encloses(records[k].InitEncl(i + 1), mid[i])) << Name(c) << " step " << k << " comp " << i;
        }
        // Moving to the step end comes after the interior probes, and the result is the start
        // state for the next record.
        y = HpAdvance(y, t1 - t0);
        for (int i = 0; i < 3; ++i)
          EXPECT_TRUE(Encloses(records[k].TightEncl(i + 1), y[i])) << Name(c) << " step " << k << " comp " << i;
      }
    }
  }
}

// Not a theorem for a Lohner-type method (a sub-box gets its own wrapping), but
// with images close to the true hull the margin is wide; a sub-box image
// sticking out points at overestimation lost in one of them or a missed term.
TEST(StepRecords, ImageOfASubBoxLiesInTheImageOfTheBox) {
  const double a = 2.4, w = -0.2, r = 2e-3;
  const MapRun whole = RunMap(BoxAround(a, w, r));
  ASSERT_EQ(Dimension(whole.image), 2);
  // The centre point, four quadrants and a box of a tenth the radius. With r = 2e-3 the first
  // quadrant is centred at (2.399, -0.201) with radius 1e-3, so it spans [2.398, 2.4] by [-0.202,
  // -0.2].
  const SearchingArea subs[] = {
      BoxAround(a, w, 0.0),          BoxAround(a - r / 2, w - r / 2, r / 2), BoxAround(a + r / 2, w - r / 2, r / 2),
      BoxAround(a - r / 2, w + r / 2, r / 2), BoxAround(a + r / 2, w + r / 2, r / 2), BoxAround(a, w, r / 10)};
  for (const SearchingArea& sub : subs) {
    const MapRun part = RunMap(sub);
    ASSERT_EQ(Dimension(part.image), 2) << sub;
    EXPECT_TRUE(Subset(part.image(1), whole.image(1))) << sub << " -> " << part.image << " vs " << whole.image;
    EXPECT_TRUE(Subset(part.image(2), whole.image(2))) << sub << " -> " << part.image << " vs " << whole.image;
  }
}

}  // namespace
