// The moved copies of an image: for every whole number k of turns used by the
// Consequences, the moved angle encloses x + k * 2 pi for every x of the
// image (checked at its end points against 2 pi at 256 bits), and the
// velocity is kept bound for bound; an affine image moves its centre and its
// box so. Images at 0 and at small angles make the
// move's own rounding vanish, so a move by any single double shows.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <vector>

#include "catalogue/moved_image.h"
#include "interval/interval.h"

namespace {

// Whether x + k * 2 pi lies in the closed interval r.
bool HoldsShifted(const INTERVAL& r, double x, int k) {
  mpfr_t v;
  mpfr_init2(v, 256);
  mpfr_const_pi(v, MPFR_RNDN);
  mpfr_mul_si(v, v, 2 * k, MPFR_RNDN);
  mpfr_add_d(v, v, x, MPFR_RNDN);
  const bool in = mpfr_cmp_d(v, r.inf) >= 0 && mpfr_cmp_d(v, r.sup) <= 0;
  mpfr_clear(v);
  return in;
}

TEST(MovedImage, EnclosesEveryWholeTurnOfTheExactTwoPi) {
  const std::vector<INTERVAL> angles = {INTERVAL(0.0),         INTERVAL(1e-300),      INTERVAL(-0.001),
                                        INTERVAL(2.61, 2.62), INTERVAL(-6.79, -6.68), INTERVAL(11.28, 11.38),
                                        INTERVAL(-0.5, 0.5)};
  const INTERVAL velocity(-3.0, -2.9);
  for (const INTERVAL& x : angles) {
    for (int k : {-1, 0, 1, 2}) {
      const SearchingArea moved = Moved(SearchingArea(x, velocity), k);
      EXPECT_TRUE(HoldsShifted(moved(1), x.inf, k) && HoldsShifted(moved(1), x.sup, k))
          << x << " moved by " << k << " turns gave " << moved(1);
      EXPECT_EQ(moved(2).inf, velocity.inf);
      EXPECT_EQ(moved(2).sup, velocity.sup);
      // An enclosure of one move, not a wide one: about an ulp of 2 pi per turn.
      EXPECT_LE(moved(1).sup - moved(1).inf, (x.sup - x.inf) + 3e-15 * (std::abs(k) + 1)) << x << " by " << k;
      // An affine image moves its centre and its box alike; its generators stay.
      AffineSet set;
      set.C[0] = x;
      set.H[0] = x + INTERVAL(-0.25, 0.25);
      set.C[1] = set.H[1] = velocity;
      set.generators = 1;
      set.G[0][0] = INTERVAL(0.125);
      set.G[0][1] = INTERVAL(-0.5);
      const AffineSet shifted = Moved(set, k);
      for (const INTERVAL* r : {&shifted.C[0], &shifted.H[0]}) {
        const INTERVAL& from = r == &shifted.C[0] ? set.C[0] : set.H[0];
        EXPECT_TRUE(HoldsShifted(*r, from.inf, k) && HoldsShifted(*r, from.sup, k)) << x << " by " << k;
      }
      EXPECT_TRUE(shifted.C[1].inf == velocity.inf && shifted.H[1].sup == velocity.sup);
      EXPECT_TRUE(shifted.generators == 1 && shifted.G[0][0].inf == 0.125 && shifted.G[0][1].sup == -0.5);
    }
  }
}

}  // namespace
