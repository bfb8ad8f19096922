// Images of the parts of a mapped box from its one integration: the final
// set restricted to a sub-box of states and parameters holds the end states
// of high-precision trajectories from that sub-box, and shrinks with it.
#include "flow/linear_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/flow_map.h"
#include "flow/period_map.h"
#include "tests/flow/support/map_harness.h"
#include "tests/flow/support/parameter_grid.h"

namespace {

SearchingArea Box4(const SearchingArea& state, const PendulumParameters& p) {
  INTERVAL_VECTOR b(4);
  b(1) = state(1);
  b(2) = state(2);
  b(3) = p.damping;
  b(4) = p.forcing;
  return SearchingArea(b);
}

// The sub-box of box that takes, in every component k, the lower share of
// its side when bit k of pick is 0 and the upper share otherwise (pick < 16);
// share 0 gives the corner itself, where the set's remainder is all that
// stands between the linear part and the true image.
SearchingArea Part(const SearchingArea& box, int pick, double share) {
  INTERVAL_VECTOR b(box);
  for (int k = 0; k < Dimension(box); ++k) {
    const double lo = box(k + 1).inf, hi = box(k + 1).sup, w = (hi - lo) * share;
    b(k + 1) = (pick >> k) & 1 ? INTERVAL(hi - w, hi) : INTERVAL(lo, lo + w);
  }
  return SearchingArea(b);
}

struct Case {
  double a, w, r, dc, da;
};

TEST(LinearImage, RestrictedImagesOfSubBoxesHoldTheirTrajectoriesAndShrink) {
  const Case cases[] = {
      {3.0, 1.0, 5e-3, 1e-3, 1e-3}, {2.4, -0.2, 5e-4, 1e-3, 0.0}, {1.0, 1.8, 5e-4, 0.0, 1e-3},
      {0.5, 0.3, 5e-3, 0.0, 0.0},  // thin parameters: the three-dimensional map
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.w) + " r " + std::to_string(c.r));
    const PendulumParameters p = ParameterBox(0.1, c.dc, 1.0, c.da);
    const SearchingArea state(INTERVAL(c.a - c.r, c.a + c.r), INTERVAL(c.w - c.r, c.w + c.r));
    PeriodMap map(p);
    testing::internal::CaptureStdout();
    const SearchingArea whole = map.Map(state, 1, 0);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(Dimension(whole), 2);
    const LinearImage f = map.Linear();
    EXPECT_FALSE(f.steps.empty());
    const SearchingArea box = Box4(state, p);
    for (const double share : {0.5, 0.25, 0.0}) {
      for (const int pick : share == 0.5 ? std::vector<int>{0, 15} : std::vector<int>{6}) {
        const SearchingArea part = Part(box, pick, share);
        const SearchingArea image = RestrictedImage(f, part);
        const PendulumParameters pp{part(3), part(4)};
        for (const ReferenceEnd& e : ReferenceEnds(SearchingArea(part(1), part(2)), 2, pp, 2, true)) {
          EXPECT_TRUE(Encloses(image(1), e.end[1])) << "angle from a sub-box " << pick;
          EXPECT_TRUE(Encloses(image(2), e.end[2])) << "velocity from a sub-box " << pick;
        }
        EXPECT_LT(Diam(image(1)) + Diam(image(2)), 0.8 * (Diam(whole(1)) + Diam(whole(2))))
            << "a sub-box's image is hardly smaller than the whole";
        EXPECT_TRUE(Subset(image(1), whole(1)) && Subset(image(2), whole(2)));
      }
    }
  }
}

}  // namespace
