// Tightness regression: the widths of the images of fixed boxes may not grow.
// The bounds are the widths this flow map gives, plus 2 % for compilers and
// libraries that round a few operations differently; an image that comes out
// wider points at a lost or loosened term (the second-order form of the
// Hermite-Obreschkoff sums alone takes a third off at half-width 5e-3).
// Soundness of the same images is the containment tests' business.
#include <gtest/gtest.h>

#include "flow/period_map.h"
#include "tests/flow/support/map_harness.h"
#include "tests/flow/support/parameter_grid.h"

namespace {

struct WidthCase {
  double a, w, r;
  double angle, velocity;  // image widths
};

constexpr WidthCase kCases[] = {
    {0.5, 0.3, 5e-5, 5.9026e-04, 4.2880e-04}, {2.4, -0.2, 5e-5, 6.6065e-04, 3.8754e-04},
    {3.0, 1.0, 5e-5, 1.4493e-04, 3.2453e-04}, {4.5, -1.5, 5e-5, 6.1102e-04, 3.3120e-05},
    {1.0, 1.8, 5e-5, 5.0364e-04, 2.1154e-05}, {0.5, 0.3, 5e-4, 5.9121e-03, 4.2966e-03},
    {2.4, -0.2, 5e-4, 6.6865e-03, 3.9047e-03}, {3.0, 1.0, 5e-4, 1.4624e-03, 3.2584e-03},
    {4.5, -1.5, 5e-4, 6.1247e-03, 3.4109e-04}, {1.0, 1.8, 5e-4, 5.0510e-03, 2.2676e-04},
    {0.5, 0.3, 5e-3, 6.0138e-02, 4.3878e-02}, {2.4, -0.2, 5e-3, 7.5727e-02, 4.2407e-02},
    {3.0, 1.0, 5e-3, 1.6020e-02, 3.3999e-02}, {4.5, -1.5, 5e-3, 6.2820e-02, 4.4874e-03},
    {1.0, 1.8, 5e-3, 5.2112e-02, 3.9326e-03},
};
constexpr double kSlack = 1.02;

TEST(MapTightness, ImageWidthsStayAtTheirRecordedValues) {
  for (const WidthCase& c : kCases) {
    const MapRun run = RunMap(BoxAround(c.a, c.w, c.r));
    const std::string what = "(" + std::to_string(c.a) + ", " + std::to_string(c.w) + ") r " + std::to_string(c.r);
    ASSERT_EQ(Dimension(run.image), 2) << what;
    EXPECT_LE(Diam(run.image(1)), kSlack * c.angle) << what << " angle";
    EXPECT_LE(Diam(run.image(2)), kSlack * c.velocity) << what << " velocity";
  }
}

// Interval parameters: each image component's width over the hull width of
// sampled true end states (3 x 3 states times the corners and centre of the
// parameter box) is at most kParameterSlack times the same ratio of the
// point-parameter map (the 3 x 3 states at the centre parameters). Carrying
// the parameters as state components keeps their linear effect out of the
// remainder, so the two ratios are nearly equal; an image that took the
// parameters' effect as width on every step (or lost their second-order
// terms' sign) would be far above.
TEST(MapTightness, ParameterBoxImagesAreAsTightAsPointParameterImages) {
  constexpr double kParameterSlack = 1.25;
  struct Case {
    double a, w, r, d;
  };
  const Case cases[] = {{2.4, -0.2, 5e-4, 1e-4}, {1.0, 1.8, 5e-5, 1e-3}, {3.0, 1.0, 5e-3, 1e-3}};
  for (const Case& k : cases) {
    const SearchingArea box = BoxAround(k.a, k.w, k.r);
    const PendulumParameters centre{INTERVAL(0.1), INTERVAL(1.0)};
    const PendulumParameters p = ParameterBox(0.1, k.d, 1.0, k.d);
    PeriodMap point(centre), interval(p);
    testing::internal::CaptureStdout();
    const SearchingArea point_image = point.Map(box, 1, 0);
    const SearchingArea interval_image = interval.Map(box, 1, 0);
    testing::internal::GetCapturedStdout();
    const std::string what = "(" + std::to_string(k.a) + ", " + std::to_string(k.w) + ") r " + std::to_string(k.r) +
                             " d " + std::to_string(k.d);
    ASSERT_EQ(Dimension(point_image), 2) << what;
    ASSERT_EQ(Dimension(interval_image), 2) << what;
    const std::vector<ReferenceEnd> point_ends = ReferenceEnds(box, 3, centre, 1, false);
    const std::vector<ReferenceEnd> interval_ends = ReferenceEnds(box, 3, p, 2, true);
    for (int i = 1; i <= 2; ++i) {
      const double point_ratio = Diam(point_image(i)) / HullWidth(point_ends, i);
      const double interval_ratio = Diam(interval_image(i)) / HullWidth(interval_ends, i);
      EXPECT_GE(interval_ratio, 1.0) << what << " component " << i;  // the hull is an inner bound
      EXPECT_LE(interval_ratio, kParameterSlack * point_ratio) << what << " component " << i << ": " << interval_ratio
                                                               << " against " << point_ratio;
    }
  }
}

}  // namespace
