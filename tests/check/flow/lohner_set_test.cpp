// The start set and the re-basis of the doubleton set.
#include "check/flow/lohner_set.h"

#include <arb.h>
#include <gtest/gtest.h>

#include <cmath>

namespace check::flow {
namespace {

constexpr slong kPrec = 128;

struct BasisCase {
  const char* name;
  double m[2][2];
  double coord_radius[2];
  int lead;  // column of m whose direction Q's first column must take
};

const BasisCase kBasisCases[] = {
    {"identity", {{1, 0}, {0, 1}}, {1, 1}, 0},
    {"rotation", {{0.6, -0.8}, {0.8, 0.6}}, {1e-3, 1e-3}, 0},
    {"shear, long second column", {{1, 3}, {0, 1}}, {1, 1}, 1},
    {"weighted by the coordinate radii", {{1, 3}, {0, 1}}, {1, 1e-3}, 0},
    {"near singular", {{1, 1 + 1e-12}, {1, 1}}, {1, 1}, 1},
    {"badly scaled", {{1e-8, 2.5}, {3e-9, -7.1}}, {2, 1e-12}, 0},
    {"zero matrix", {{0, 0}, {0, 0}}, {1, 1}, -1},
};

// Q is orthogonal up to rounding, q_inv encloses Q's exact inverse (Q q_inv contains I), and the
// first column of Q points along the leading column of the matrix.
TEST(OrthonormalBasis, InverseIsEnclosedAndLeadingColumnKept) {
  for (const BasisCase& k : kBasisCases) {
    SCOPED_TRACE(k.name);
    Mat2 m, q, q_inv, product;
    Vec2 coords;
    for (int i = 0; i < kDim; ++i) {
      for (int j = 0; j < kDim; ++j) arb_set_d(m(i, j), k.m[i][j]);
      arb_zero(coords[i]);
      mag_set_d(arb_radref(coords[i]), k.coord_radius[i]);
    }
    OrthonormalBasis(m, coords, q, q_inv, kPrec);
    Multiply(q, q_inv, product, kPrec);
    for (int i = 0; i < kDim; ++i) {
      for (int j = 0; j < kDim; ++j) {
        EXPECT_TRUE(arb_is_exact(q(i, j)));
        arb_t e;
        arb_init(e);
        arb_set_ui(e, i == j ? 1 : 0);
        EXPECT_TRUE(arb_contains(product(i, j), e))
            << i << j << " " << arb_get_str(product(i, j), 40, 0);
        EXPECT_LT(mag_get_d(arb_radref(product(i, j))), 1e-30);
        arb_clear(e);
      }
    }
    const double q00 = arf_get_d(arb_midref(q(0, 0)), ARF_RND_NEAR);
    const double q10 = arf_get_d(arb_midref(q(1, 0)), ARF_RND_NEAR);
    EXPECT_NEAR(std::hypot(q00, q10), 1.0, 1e-15);
    if (k.lead >= 0) {
      const double a = k.m[0][k.lead], b = k.m[1][k.lead];
      EXPECT_NEAR((q00 * b - q10 * a) / std::hypot(a, b), 0.0, 1e-15);  // parallel
      EXPECT_GT(q00 * a + q10 * b, 0.0);                                // same sense
    }
  }
}

// The start set is the box: centre + start equals it, nothing else is in the set.
TEST(SetFromBox, HoldsExactlyTheBox) {
  const Range angle{0.1, 0.30000000000000004}, velocity{-2.0, -2.0};
  LohnerSet set;
  SetFromBox(set, angle, velocity, kPrec);
  const Range ranges[] = {angle, velocity};
  for (int c = 0; c < kDim; ++c) {
    arb_t sum, lo, hi;
    arb_init(sum);
    arb_init(lo);
    arb_init(hi);
    arb_add(sum, set.centre[c], set.start[c], kPrec);
    arb_set_d(lo, ranges[c].lo);
    arb_set_d(hi, ranges[c].hi);
    EXPECT_TRUE(arb_contains(sum, lo));
    EXPECT_TRUE(arb_contains(sum, hi));
    EXPECT_TRUE(arb_contains(set.box[c], lo));
    EXPECT_TRUE(arb_contains(set.box[c], hi));
    EXPECT_TRUE(arb_is_zero(set.coords[c]));
    EXPECT_TRUE(arb_is_exact(set.centre[c]));
    arb_clear(sum);
    arb_clear(lo);
    arb_clear(hi);
  }
}

}  // namespace
}  // namespace check::flow
