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
    {0.5, 0.3, 5e-5, 5.9021e-04, 4.2877e-04}, {2.4, -0.2, 5e-5, 6.6048e-04, 3.8748e-04},
    {3.0, 1.0, 5e-5, 1.4490e-04, 3.2449e-04}, {4.5, -1.5, 5e-5, 6.1098e-04, 3.3098e-05},
    {1.0, 1.8, 5e-5, 5.0359e-04, 2.1100e-05}, {0.5, 0.3, 5e-4, 5.9097e-03, 4.2946e-03},
    {2.4, -0.2, 5e-4, 6.6722e-03, 3.8993e-03}, {3.0, 1.0, 5e-4, 1.4601e-03, 3.2561e-03},
    {4.5, -1.5, 5e-4, 6.1216e-03, 3.3888e-04}, {1.0, 1.8, 5e-4, 5.0473e-03, 2.2298e-04},
    {0.5, 0.3, 5e-3, 5.9899e-02, 4.3683e-02}, {2.4, -0.2, 5e-3, 7.4179e-02, 4.1783e-02},
    {3.0, 1.0, 5e-3, 1.5782e-02, 3.3760e-02}, {4.5, -1.5, 5e-3, 6.2498e-02, 4.2599e-03},
    {1.0, 1.8, 5e-3, 5.1733e-02, 3.5432e-03},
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
