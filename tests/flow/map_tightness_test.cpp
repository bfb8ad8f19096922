// Tightness regression: the widths of the images of fixed boxes may not grow.
// The bounds are the widths this flow map gives, plus 2 % for compilers and
// libraries that round a few operations differently; an image that comes out
// wider points at a lost or loosened term (the second-order form of the
// Hermite-Obreschkoff sums alone takes a third off at half-width 5e-3).
// Soundness of the same images is the containment tests' business.
#include <gtest/gtest.h>

#include "tests/flow/support/map_harness.h"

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

}  // namespace
