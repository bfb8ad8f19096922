// The catalogue's figures: derived points, the enclosure of 2 pi, the moved
// copies and the shape of the strip, checked with exact and high-precision
// arithmetic.
#include <gmpxx.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalogue/figures.h"
#include "tests/geometry/exact_geometry.h"

namespace {

using exact::Q;

void ExpectSameBounds(const INTERVAL& a, const INTERVAL& b, const std::string& what) {
  EXPECT_EQ(a.inf, b.inf) << what;
  EXPECT_EQ(a.sup, b.sup) << what;
}

// The interval contains the exact rational and is at most one ulp wide.
void ExpectTightAround(const INTERVAL& x, const Q& exactValue, const std::string& what) {
  EXPECT_LE(Q(x.inf), exactValue) << what;
  EXPECT_GE(Q(x.sup), exactValue) << what;
  EXPECT_LE(x.sup, std::nextafter(x.inf, 1e300)) << what;
}

TEST(DerivedPoints, CopiesAndOneUnitMoves) {
  ExpectSameBounds(Ox, B2x, "Ox");
  ExpectSameBounds(Ux, D2x, "Ux");
  ExpectSameBounds(Py, D2y, "Py");
  ExpectSameBounds(Vx, INTERVAL(7.5), "Vx");
  ExpectSameBounds(Vy, INTERVAL(2.0), "Vy");
  ExpectTightAround(Oy, 1 + Q(B2y.inf), "Oy");
  ExpectTightAround(Uy, Q(D2y.inf) - 1, "Uy");
  ExpectTightAround(Px, Q(0.2) + Q(D2x.inf), "Px");
  // 1 + 0.775 and 0.2 + 2.266 are not doubles; -0.516 - 1 is.
  EXPECT_LT(Oy.inf, Oy.sup);
  EXPECT_LT(Px.inf, Px.sup);
  EXPECT_EQ(Uy.inf, Uy.sup);
  EXPECT_EQ(Oy.inf, 1.775);
  EXPECT_EQ(Px.sup, 2.466);
}

// 2 pi at 256 bits, compared with doubles exactly.
class TwoPi : public ::testing::Test {
 protected:
  void SetUp() override {
    mpfr_init2(twoPi_, 256);
    mpfr_const_pi(twoPi_, MPFR_RNDN);
    mpfr_mul_2ui(twoPi_, twoPi_, 1, MPFR_RNDN);
  }
  void TearDown() override { mpfr_clear(twoPi_); }

  // x + sign * 2 pi lies in the interval; the 256-bit rounding error of 2 pi
  // is far below the gaps between doubles near these values.
  bool ContainsShifted(const INTERVAL& moved, double x, int sign) {
    mpfr_t v;
    mpfr_init2(v, 512);
    mpfr_set(v, twoPi_, MPFR_RNDN);
    if (sign < 0) mpfr_neg(v, v, MPFR_RNDN);
    mpfr_add_d(v, v, x, MPFR_RNDN);
    const bool in = mpfr_cmp_d(v, moved.inf) > 0 && mpfr_cmp_d(v, moved.sup) < 0;
    mpfr_clear(v);
    return in;
  }

  mpfr_t twoPi_;
};

TEST_F(TwoPi, Pi2EnclosesTwoPiTightly) {
  EXPECT_EQ(a.inf, 1.0);
  EXPECT_EQ(a.sup, 1.0);
  EXPECT_TRUE(ContainsShifted(Pi2, 0.0, 1));
  EXPECT_LE(Pi2.sup, std::nextafter(std::nextafter(Pi2.inf, 10.0), 10.0));
}

TEST_F(TwoPi, MovedCopiesShiftEveryCornerX) {
  const Parallelogram* strip[] = {&L, &C1, &M, &C2, &R};
  const Parallelogram* right[] = {&L1, &C11, &M1, &C21, &R1};
  const Parallelogram* left[] = {&L2, &C12, &M2, &C22, &R2};
  for (int i = 0; i < 5; ++i) {
    const Parallelogram& q = *strip[i];
    for (const auto& [moved, sign] : {std::pair{right[i], 1}, std::pair{left[i], -1}}) {
      const INTERVAL qx[] = {q.Ax, q.Bx, q.Cx, q.Dx}, mx[] = {moved->Ax, moved->Bx, moved->Cx, moved->Dx};
      const INTERVAL qy[] = {q.Ay, q.By, q.Cy, q.Dy}, my[] = {moved->Ay, moved->By, moved->Cy, moved->Dy};
      for (int c = 0; c < 4; ++c) {
        EXPECT_TRUE(ContainsShifted(mx[c], qx[c].inf, sign)) << "quadrilateral " << i << " corner " << c;
        EXPECT_LE(mx[c].sup - mx[c].inf, 8e-15) << "quadrilateral " << i << " corner " << c;
        ExpectSameBounds(my[c], qy[c], "corner y");
      }
    }
  }
}

struct SharedSide {
  const Parallelogram* left;
  const Parallelogram* right;
  std::string name;
};

TEST(Strip, NeighboursShareSides) {
  const std::vector<SharedSide> sides = {{&L, &C1, "L|C1"}, {&C1, &M, "C1|M"}, {&M, &C2, "M|C2"}, {&C2, &R, "C2|R"}};
  for (const SharedSide& s : sides) {
    // Side BC of the left one (B and C) is side AD of the right one (A and D).
    ExpectSameBounds(s.left->Bx, s.right->Ax, s.name + " Bx/Ax");
    ExpectSameBounds(s.left->By, s.right->Ay, s.name + " By/Ay");
    ExpectSameBounds(s.left->Cx, s.right->Dx, s.name + " Cx/Dx");
    ExpectSameBounds(s.left->Cy, s.right->Dy, s.name + " Cy/Dy");
  }
  // The outer ends of the strip.
  ExpectSameBounds(L.Ax, Ax, "L.A");
  ExpectSameBounds(L.Dy, Dy, "L.D");
  ExpectSameBounds(R.Bx, Bx, "R.B");
  ExpectSameBounds(R.Cy, Cy, "R.C");
}

TEST(Strip, EveryQuadrilateralIsConvexAndClockwise) {
  for (const Parallelogram* q : {&L, &C1, &M, &C2, &R, &L1, &C11, &M1, &C21, &R1, &L2, &C12, &M2, &C22, &R2}) {
    for (const auto& c : exact::BoundChoices({q->Ax, q->Ay, q->Bx, q->By, q->Cx, q->Cy, q->Dx, q->Dy})) {
      const exact::Point k[4] = {{c[0], c[1]}, {c[2], c[3]}, {c[4], c[5]}, {c[6], c[7]}};
      for (int i = 0; i < 4; ++i) EXPECT_GT(exact::SideValue(k[i], k[(i + 1) % 4], k[(i + 2) % 4]), 0);
    }
  }
}

TEST(Strip, EdgesRunWithGrowingAngle) {
  const INTERVAL upper[] = {Ax, A2x, A3x, B3x, B2x, Bx};
  const INTERVAL lower[] = {Dx, D2x, D3x, C3x, C2x, Cx};
  for (int i = 0; i + 1 < 6; ++i) {
    EXPECT_LT(upper[i].sup, upper[i + 1].inf) << i;
    EXPECT_LT(lower[i].sup, lower[i + 1].inf) << i;
  }
}

}  // namespace
