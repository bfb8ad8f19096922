// The start set and the re-basis of the doubleton set.
#include "check/flow/lohner_set.h"

#include <arb.h>
#include <gtest/gtest.h>

#include <cmath>

#include "zonotope_membership.h"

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

// A 64-bit ball midpoint p/q (not a double in general) with the given radius.
void SetFraction(arb_ptr x, slong p, slong q, double radius) {
  arb_set_si(x, p);
  arb_div_si(x, x, q, 64);
  mag_zero(arb_radref(x));
  mag_set_d(arb_radref(x), radius);
}

// Every corner of the set (centre + linear (m0 +- rad) + basis (m +- rad)), computed exactly,
// lies in the zonotope of doubles: the entries are 64-bit numbers, so the generators are rounded
// to doubles and only the added rounding errors keep the corners inside.
TEST(OuterZonotope, HoldsEveryCornerOfTheSet) {
  int outside = 0;
  for (slong seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    LohnerSet set;
    for (int i = 0; i < kDim; ++i) {
      SetFraction(set.centre[i], 3 * seed + i + 1, 7 + 2 * i, 0);
      SetFraction(set.start[i], seed + i, 1000003, 1.0 / (11 + seed + i));
      SetFraction(set.coords[i], 2 - i, 97 * seed, 1.0 / (3 + i + seed));
      for (int j = 0; j < kDim; ++j) {
        SetFraction(set.linear(i, j), (i == j ? 40 : -17) * seed + 7 * j + 1, 3 + 2 * i + 4 * j + seed, 0);
      }
    }
    Mat2 q_inv;
    OrthonormalBasis(set.linear, set.coords, set.basis, q_inv, kPrec);
    ZonotopeEnclosure z;
    OuterZonotope(set, z, 64);
    ASSERT_TRUE(z.ok);
    testing::ZonotopeMembership member(z);
    Vec2 r0, r, point;
    for (int corner = 0; corner < 16; ++corner) {
      for (int j = 0; j < kDim; ++j) {
        arf_set_mag(arb_midref(r0[j]), arb_radref(set.start[j]));
        arf_set_mag(arb_midref(r[j]), arb_radref(set.coords[j]));
        if (corner & (1 << j)) arb_neg(r0[j], r0[j]);
        if (corner & (4 << j)) arb_neg(r[j], r[j]);
        arb_add_arf(r0[j], r0[j], arb_midref(set.start[j]), 512);
        arb_add_arf(r[j], r[j], arb_midref(set.coords[j]), 512);
      }
      for (int i = 0; i < kDim; ++i) {
        arb_set(point[i], set.centre[i]);
        for (int j = 0; j < kDim; ++j) {
          arb_addmul(point[i], set.linear(i, j), r0[j], 512);
          arb_addmul(point[i], set.basis(i, j), r[j], 512);
        }
        ASSERT_TRUE(arb_is_exact(point[i]));
      }
      if (!member.Holds(point[0], point[1])) ++outside;
    }
  }
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace check::flow
