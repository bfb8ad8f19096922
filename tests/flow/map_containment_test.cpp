// The flow map against end states of point trajectories computed to 30 digits
// (shared reference table) and by the tests' own high-precision integrator.
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "flow/solution.h"
#include "tests/flow/support/hp_pendulum.h"
#include "tests/flow/support/map_harness.h"
#include "tests/flow/support/reference_tables.h"

namespace {

const std::vector<PeriodMapPoint>& Points() {
  static const std::vector<PeriodMapPoint> points = ReadPeriodMapPoints();
  return points;
}

bool InBox(const SearchingArea& box, const PeriodMapPoint& p) {
  return Contains(box(1), p.a) && Contains(box(2), p.w);
}

void ExpectImageHolds(const SearchingArea& image, const PeriodMapPoint& p, const std::string& what) {
  ASSERT_EQ(Dimension(image), 2) << what;
  EXPECT_TRUE(MeetsDecimal30(image(1), p.x_end)) << what << ": angle " << image(1) << " misses " << p.x_end.ToDouble();
  EXPECT_TRUE(MeetsDecimal30(image(2), p.v_end)) << what << ": velocity " << image(2) << " misses " << p.v_end.ToDouble();
}

TEST(MapContainment, TableCoversTheStartingBoxAndBeyond) {
  ASSERT_EQ(Points().size(), 131u);
}

TEST(MapContainment, PointBoxImageHoldsEveryReferenceEndState) {
  for (const PeriodMapPoint& p : Points()) {
    const MapRun run = RunMap(SearchingArea(INTERVAL(p.a), INTERVAL(p.w)));
    ExpectImageHolds(run.image, p, "point " + std::to_string(p.idx));
    if (Dimension(run.image) == 2) {  // a point box must give a tight image
      EXPECT_LT(Diam(run.image(1)), 1e-9) << p.idx;
      EXPECT_LT(Diam(run.image(2)), 1e-9) << p.idx;
    }
  }
}

// Boxes of several half-widths around every seventh table point: the image
// holds the reference end states of all table points inside the box.
TEST(MapContainment, BoxImageHoldsTheEndStatesOfTablePointsInside) {
  for (const double r : {1e-5, 1e-3, 1e-2}) {
    for (size_t i = 0; i < Points().size(); i += 7) {
      const PeriodMapPoint& c = Points()[i];
      const SearchingArea box = BoxAround(c.a, c.w, r);
      const MapRun run = RunMap(box);
      int inside = 0;
      for (const PeriodMapPoint& p : Points()) {
        if (!InBox(box, p)) continue;
        ++inside;
        ExpectImageHolds(run.image, p, "box r=" + std::to_string(r) + " around " + std::to_string(c.idx));
      }
      EXPECT_GE(inside, 1);
    }
  }
}

// Random start points inside boxes (corners included), end states from the
// high-precision integrator.
TEST(MapContainment, BoxImageHoldsHighPrecisionTrajectoriesFromInside) {
  struct Case {
    double a, w, r;
  };
  const Case cases[] = {{0.5, 0.3, 5e-4}, {2.4, -0.2, 5e-3}, {3.0, 1.0, 1e-2}, {4.5, -1.5, 2e-2}, {1.0, 1.8, 5e-5}};
  std::mt19937_64 rng(20240611);
  for (const Case& k : cases) {
    const SearchingArea box = BoxAround(k.a, k.w, k.r);
    const MapRun run = RunMap(box);
    ASSERT_EQ(Dimension(run.image), 2) << k.a << " " << k.w << " " << k.r;
    std::uniform_real_distribution<double> ua(box(1).inf, box(1).sup), uw(box(2).inf, box(2).sup);
    std::vector<std::pair<double, double>> starts = {
        {box(1).inf, box(2).inf}, {box(1).inf, box(2).sup}, {box(1).sup, box(2).inf}, {box(1).sup, box(2).sup}};
    for (int n = 0; n < 4; ++n) starts.emplace_back(ua(rng), uw(rng));
    for (const auto& s : starts) {
      const HpState end = HpAdvance(HpStart(0.0, s.first, s.second), 2.0);
      EXPECT_TRUE(Encloses(run.image(1), end[1])) << k.a << " " << k.w << " " << k.r << " from " << s.first;
      EXPECT_TRUE(Encloses(run.image(2), end[2])) << k.a << " " << k.w << " " << k.r << " from " << s.first;
    }
  }
}

// The independent integrator agrees with the shared table (so the check above
// rests on two independent references).
TEST(MapContainment, HighPrecisionIntegratorReproducesTheTable) {
  for (size_t i = 0; i < Points().size(); i += 13) {
    const PeriodMapPoint& p = Points()[i];
    const HpState end = HpAdvance(HpStart(0.0, p.a, p.w), 2.0);
    EXPECT_NEAR((end[1] - p.x_end).ToDouble(), 0.0, 1e-25) << p.idx;
    EXPECT_NEAR((end[2] - p.v_end).ToDouble(), 0.0, 1e-25) << p.idx;
  }
}

// Wide boxes end quickly with an image that holds every table point's end
// state, or with "Eroor" and no image. The whole starting box spreads beyond
// any use within a few steps and stops there.
TEST(MapContainment, WideBoxesReturnAnEnclosureOrEroor) {
  {
    const MapRun whole = RunMap(SearchingArea(INTERVAL(0.0, 6.28), INTERVAL(-2.0, 2.0)));
    EXPECT_EQ(Dimension(whole.image), 0);
    EXPECT_NE(whole.err.find("set wider than"), std::string::npos) << whole.err;
    EXPECT_LT(Solutions.size(), 20u);
  }
  std::vector<SearchingArea> boxes = {SearchingArea(INTERVAL(0.0, 6.28), INTERVAL(-2.0, 2.0))};
  for (double a : {0.5, 2.0, 3.5, 5.5})
    for (double w : {-1.5, 0.0, 1.5}) boxes.push_back(BoxAround(a, w, 0.5));
  for (const SearchingArea& box : boxes) {
    const MapRun run = RunMap(box);
    if (Dimension(run.image) == 0) {
      EXPECT_NE(run.out.find("Eroor\n"), std::string::npos) << box;
      // One message per integration, naming its cause.
      static const std::regex kMessage(
          R"(VODE_SOLVER: (cannot validate a step at t = \S+ \((no a priori enclosure above the step floor|)"
          R"(first enclosure too wide|singular Jacobian of the implicit formula|inconsistent enclosures)\)|)"
          R"(set wider than \S+ at t = \S+|step budget of \d+ spent at t = \S+); integration stopped\n)");
      EXPECT_TRUE(std::regex_match(run.err, kMessage)) << box << ": " << run.err;
      continue;
    }
    EXPECT_EQ(run.out.find("Eroor"), std::string::npos) << box;
    for (const PeriodMapPoint& p : Points())
      if (InBox(box, p)) ExpectImageHolds(run.image, p, "wide box");
  }
}

}  // namespace
