// Images of the parts of a mapped box from its one integration: the final
// set restricted to a sub-box of states and parameters holds the end states
// of high-precision trajectories from that sub-box, and shrinks with it.
#include "flow/linear_image.h"

#include <gtest/gtest.h>

#include <gmpxx.h>

#include <random>
#include <string>
#include <vector>

#include "flow/flow_map.h"
#include "flow/period_map.h"
#include "geometry/affine_set.h"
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
        // The affine set holds them too, on the axes and across each generator.
        const AffineSet set = AffineImage(f, part);
        std::vector<std::pair<double, double>> axes = {{1.0, 0.0}, {0.0, 1.0}};
        for (int j = 0; j < set.generators; ++j) axes.push_back({-Mid(set.G[j][1]), Mid(set.G[j][0])});
        for (const ReferenceEnd& e : ReferenceEnds(SearchingArea(part(1), part(2)), 2, pp, 2, true)) {
          for (const auto& [nx, ny] : axes) {
            EXPECT_TRUE(Encloses(Projection(set, INTERVAL(nx), INTERVAL(ny)), Real(nx) * e.end[1] + Real(ny) * e.end[2]))
                << "across (" << nx << ", " << ny << ") from a sub-box " << pick;
          }
        }
      }
    }
  }
}

// ------------------------------------------------- the affine set, exactly

using Q = mpq_class;

// The exact range of n . p over every choice of the zonogon's centre and
// generators (its box aside): min n.C - sum_j max |n.G_j| to the mirror bound.
void ExactRange(const AffineSet& s, const Q& nx, const Q& ny, Q& lo, Q& hi) {
  auto range = [](const Q& n, const INTERVAL& x, Q& a, Q& b) {
    a = n * Q(x.inf), b = n * Q(x.sup);
    if (b < a) std::swap(a, b);
  };
  Q a0, b0, a1, b1;
  range(nx, s.C[0], a0, b0);
  range(ny, s.C[1], a1, b1);
  lo = a0 + a1;
  hi = b0 + b1;
  for (int j = 0; j < s.generators; ++j) {
    Q spread = 0;
    for (const double gx : {s.G[j][0].inf, s.G[j][0].sup}) {
      for (const double gy : {s.G[j][1].inf, s.G[j][1].sup}) spread = std::max(spread, Q(abs(nx * gx + ny * gy)));
    }
    lo -= spread;
    hi += spread;
  }
}

// p = u + M (z - centre) + rho lies in the set's zonogon on the axes and
// across every generator.
void ExpectInZonogon(const LinearImage& f, const AffineSet& set, const Q z[4], const Q rho[2]) {
  Q p[2];
  for (int i = 0; i < 2; ++i) {
    p[i] = Q(f.u[i]) + rho[i];
    for (int k = 0; k < 4; ++k) p[i] += Q(f.M[i][k]) * (z[k] - Q(f.centre[k]));
  }
  std::vector<std::pair<double, double>> axes = {{1.0, 0.0}, {0.0, 1.0}};
  for (int j = 0; j < set.generators; ++j) axes.push_back({-Mid(set.G[j][1]), Mid(set.G[j][0])});
  for (const auto& [nx, ny] : axes) {
    Q lo, hi;
    ExactRange(set, Q(nx), Q(ny), lo, hi);
    const Q at = Q(nx) * p[0] + Q(ny) * p[1];
    EXPECT_TRUE(lo <= at && at <= hi) << "across (" << nx << ", " << ny << "): " << at.get_d() << " outside ["
                                      << lo.get_d() << ", " << hi.get_d() << "]";
  }
}

// The affine set of a sub-box holds the affine image of each of the
// sub-box's corners with each corner of the remainder, computed exactly: the
// centre's offset, the remainder, the radius and the generators are all
// rounded outward.
TEST(AffineImage, HoldsTheExactAffineImageOfEveryCornerOfThePart) {
  std::mt19937_64 rng(24);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int trial = 0; trial < 400; ++trial) {
    LinearImage f;
    for (int k = 0; k < 4; ++k) f.centre[k] = 2.0 * unit(rng);
    for (int i = 0; i < 2; ++i) {
      f.u[i] = 3.0 * unit(rng);
      for (int k = 0; k < 4; ++k) f.M[i][k] = trial % 5 == 0 && k == 3 ? 0.0 : 3.0 * unit(rng);
      const double r = 1e-6 * (unit(rng) + 1.0);
      f.R[i] = INTERVAL(-r, r * 0.5);
      f.hull[i] = INTERVAL(-1e3, 1e3);
    }
    // Every other part is centred on the mapped box's centre, with no
    // remainder, so that the centre is exact and only the generators'
    // roundings stand between the set and the part's corners.
    const bool exact_centre = trial % 2 == 1;
    INTERVAL_VECTOR b(4);
    for (int k = 0; k < 4; ++k) {
      const double w = std::ldexp(1.0 + unit(rng), -static_cast<int>(rng() % 30));
      if (exact_centre) {
        // Few bits each, so that the bounds and their midpoint are exact.
        f.centre[k] = std::round(1024.0 * unit(rng)) / 1024.0;
        const double half = std::ldexp(1.0 + std::round(16.0 * unit(rng)) / 32.0, -static_cast<int>(rng() % 30));
        b(k + 1) = INTERVAL(f.centre[k] - half, f.centre[k] + half);
      } else {
        const double lo = f.centre[k] + unit(rng);
        b(k + 1) = INTERVAL(lo, lo + w);
      }
    }
    if (exact_centre) {
      for (int i = 0; i < 2; ++i) {
        f.u[i] = 0.0;
        f.R[i] = INTERVAL(0.0);
      }
    }
    const SearchingArea part(b);
    const AffineSet set = AffineImage(f, part);
    for (int corner = 0; corner < 16; ++corner) {
      Q z[4];
      for (int k = 0; k < 4; ++k) z[k] = Q((corner >> k) & 1 ? part(k + 1).sup : part(k + 1).inf);
      for (int r = 0; r < 4; ++r) {
        const Q rho[2] = {Q(r & 1 ? f.R[0].sup : f.R[0].inf), Q(r & 2 ? f.R[1].sup : f.R[1].inf)};
        ExpectInZonogon(f, set, z, rho);
      }
    }
    if (HasFailure()) return;
  }
}

// The radius of a side about its midpoint is rounded up: [1 - 2^-53, 3]
// about 2 has radius 1 + 2^-53, which rounds to 1 to nearest.
TEST(AffineImage, TheRadiusOfASideIsRoundedUp) {
  LinearImage f;
  f.M[0][0] = f.M[1][1] = 1.0;
  f.hull[0] = f.hull[1] = INTERVAL(-10, 10);
  const SearchingArea part(INTERVAL(1.0 - 0x1p-53, 3.0), INTERVAL(0.0, 0.0));
  const AffineSet set = AffineImage(f, part);
  const Q z[4] = {Q(1.0 - 0x1p-53), Q(0), Q(0), Q(0)}, rho[2] = {Q(0), Q(0)};
  ExpectInZonogon(f, set, z, rho);
}

}  // namespace
