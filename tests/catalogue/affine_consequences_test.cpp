// The Consequences on affine images: a box written as an affine set (its
// centre, no generators) gets the box's answer from each of the ten, which
// also ties each Consequence to its own affine form; a thin slanted set
// settles what its hull cannot; a non-finite set is never accepted, not even
// on a clear trajectory.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "catalogue/cond_cons.h"
#include "flow/solution.h"

namespace {

using BoxConsequence = bool (*)(SearchingArea);

const BoxConsequence kConsequences[] = {PendulumConsequence11, PendulumConsequence12, PendulumConsequence13,
                                        PendulumConsequence21, PendulumConsequence22, PendulumConsequence23,
                                        PendulumConsequence31, PendulumConsequence32, PendulumConsequence33,
                                        PendulumConsequence4};

AffineSet AsAffineSet(const INTERVAL& x, const INTERVAL& v) {
  AffineSet s;
  s.C[0] = s.H[0] = x;
  s.C[1] = s.H[1] = v;
  return s;
}

// One step record with the angle a and velocity w, as a map leaves it.
void RecordStep(const INTERVAL& a, const INTERVAL& w) {
  Solutions.clear();
  const SOLUTION::State s{INTERVAL(2.0), a, w};
  Solutions.emplace_back(INTERVAL(0.0), INTERVAL(2.0), s, s);
}

TEST(AffineConsequence, ABoxAsAnAffineSetGetsTheBoxAnswer) {
  std::mt19937_64 rng(4);
  std::uniform_real_distribution<double> x(-8.0, 14.0), v(-4.0, 6.0), logw(-4.0, 0.0);
  int settled = 0;
  for (int i = 0; i < 3000; ++i) {
    const double x0 = x(rng), v0 = v(rng);
    const INTERVAL X(x0, x0 + std::pow(10.0, logw(rng))), V(v0, v0 + std::pow(10.0, logw(rng)));
    for (int n = 0; n < 10; ++n) {
      const AffineConsequence affine = AffineFormOf(kConsequences[n]);
      ASSERT_NE(affine, nullptr) << n;
      // Statement 4 reads the trajectory: once a clear one, once not.
      const INTERVAL angle = i % 2 ? INTERVAL(1.0, 2.0) : INTERVAL(-0.1, 0.1);
      RecordStep(angle, INTERVAL(0.0, 1.0));
      const bool on_box = kConsequences[n](SearchingArea(X, V));
      RecordStep(angle, INTERVAL(0.0, 1.0));
      EXPECT_EQ(affine(AsAffineSet(X, V)), on_box) << "Consequence " << n << " on " << X << " x " << V;
      settled += on_box;
    }
  }
  EXPECT_GT(settled, 3000);
  EXPECT_EQ(AffineFormOf(nullptr), nullptr);
}

// A thin band from (7.2, 1.6) to (7.6, 2.0), 1e-4 across: it passes 0.1
// below V, under the segment V-P and left of the ray above V, while its hull
// reaches both.
TEST(AffineConsequence, AThinSlantedSetSettlesWhatItsHullCannot) {
  AffineSet band;
  band.C[0] = INTERVAL(7.4);
  band.C[1] = INTERVAL(1.8);
  band.generators = 2;
  band.G[0][0] = band.G[0][1] = INTERVAL(0.2);
  band.G[1][0] = INTERVAL(1e-4);
  band.G[1][1] = INTERVAL(-1e-4);
  band.H[0] = INTERVAL(7.2 - 2e-4, 7.6 + 2e-4);
  band.H[1] = INTERVAL(1.6 - 2e-4, 2.0 + 2e-4);
  EXPECT_FALSE(PendulumConsequence32(SearchingArea(band.H[0], band.H[1])));
  EXPECT_TRUE(PendulumAffineConsequence32(band));
  // Moved up by 0.15 it crosses the segment V-P.
  band.C[1] = INTERVAL(1.95);
  band.H[1] = band.H[1] + INTERVAL(0.15);
  EXPECT_FALSE(PendulumAffineConsequence32(band));
}

TEST(AffineConsequence, NonFiniteSetsAreNeverAccepted) {
  for (int n = 0; n < 10; ++n) {
    const AffineConsequence affine = AffineFormOf(kConsequences[n]);
    for (const double bad : {NAN, INFINITY}) {
      AffineSet far = AsAffineSet(INTERVAL(100.0, 100.1), INTERVAL(-30.0, -29.9));
      far.C[1] = INTERVAL::FromBounds(-bad, bad);
      RecordStep(INTERVAL(1.0, 2.0), INTERVAL(0.0, 1.0));  // a clear trajectory
      EXPECT_FALSE(affine(far)) << "Consequence " << n << " with " << bad;
    }
  }
}

}  // namespace
