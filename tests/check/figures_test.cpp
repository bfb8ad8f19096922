// The figures' exact values against independent conversions (MPFR for the
// decimal constants, Arb for 2*pi), and the shape of the strip.
#include <arb.h>
#include <flint/fmpq.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <string>
#include <vector>

#include "check/figures.h"
#include "check/two_pi.h"

namespace check {
namespace {

// Checks the figures' coordinates, the strip of quadrilaterals and the bounds on 2*pi against
// values obtained by other means. NearestDouble turns a decimal string into the rational value of
// its double through MPFR, so coordinates are compared exactly, with no tolerance. Cross gives
// exact turn directions for the strip. For 2*pi, which no rational equals, the ArbTwoPi fixture
// holds a ball around it, and Certainly accepts only strict inequalities proved by that ball.
Rational NearestDouble(const char* decimal) {
  mpfr_t x;
  // 53 bits is the precision of a double, so the decimal is rounded just once. With more bits,
  // mpfr_get_d would round a second time and could land on a neighbouring double.
  mpfr_init2(x, 53);
  mpfr_set_str(x, decimal, 10, MPFR_RNDN);
  const double d = mpfr_get_d(x, MPFR_RNDN);  // exact: x has 53 bits
  mpfr_clear(x);
  return Rational(d);
}

TEST(Figures, LiteralCoordinatesAreTheNearestDoubles) {
  const Figures& f = TheFigures();
  struct Case {
    const char* name;
    const Point* point;
    const char* x;
    const char* y;
  };
  const std::vector<Case> cases = {
      {"A", &f.a, "1.0", "-0.985"},    {"D", &f.d, "1.226", "-1.35"},   {"B", &f.b, "3.8", "1.258"},
      {"C", &f.c, "4.412", "1.202"},   {"A2", &f.a2, "1.97", "-0.208"}, {"D2", &f.d2, "2.266", "-0.516"},
      {"B2", &f.b2, "3.197", "0.775"}, {"C2", &f.c2, "3.398", "0.389"}, {"A3", &f.a3, "2.436", "0.166"},
      {"D3", &f.d3, "2.758", "-0.123"}, {"B3", &f.b3, "2.481", "0.201"}, {"C3", &f.c3, "2.796", "-0.092"},
      {"V", &f.v, "7.5", "2.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.point->x, NearestDouble(c.x)) << c.name;
    EXPECT_EQ(c.point->y, NearestDouble(c.y)) << c.name;
  }
}

TEST(Figures, DerivedPointsAreExactSums) {
  const Figures& f = TheFigures();
  EXPECT_EQ(f.o.x, f.b2.x);
  // The sum is taken in rationals because doubles between 1 and 2 are spaced twice as far apart as
  // those between 0.5 and 1, so a double sum could lose the last bit.
  EXPECT_EQ(f.o.y, NearestDouble("0.775") + 1);
  EXPECT_EQ(f.u.x, f.d2.x);
  EXPECT_EQ(f.u.y, NearestDouble("-0.516") - 1);
  EXPECT_EQ(f.p.x, NearestDouble("0.2") + NearestDouble("2.266"));
  EXPECT_EQ(f.p.y, f.d2.y);
  EXPECT_EQ(f.p_below.x, f.p.x);
  EXPECT_EQ(f.p_below.y, f.p.y - 1);
  EXPECT_EQ(f.v_above.x, f.v.x);
  EXPECT_EQ(f.v_above.y, Rational(3));
  // The prover's one-ulp intervals for these points hold the exact values.
  EXPECT_GE(f.o.y, Rational(1.775));
  EXPECT_LE(f.o.y, Rational(std::nextafter(1.775, 2.0)));
  EXPECT_GE(f.p.x, Rational(std::nextafter(2.466, 0.0)));
  EXPECT_LE(f.p.x, Rational(2.466));
  // Here the exact sum is itself the double written as -1.516, so equality can be asked for
  // instead of an interval.
  EXPECT_EQ(f.u.y, Rational(-1.516));
}

// Twice the signed area of the triangle o, p, q, negative for a right turn. For (0,0), (0,1),
// (1,1) it is 0*1 - 1*1 = -1.
Rational Cross(const Point& o, const Point& p, const Point& q) {
  return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
}

TEST(Figures, StripQuadsAreConvexClockwiseAndShareSides) {
  const std::vector<Quad>& q = StripQuads();
  ASSERT_EQ(q.size(), 5u);
  const char* names[] = {"L", "C1", "M", "C2", "R"};
  for (size_t i = 0; i < q.size(); ++i) {
    EXPECT_STREQ(q[i].name, names[i]);
    const std::vector<Point> c = q[i].Corners();
    for (size_t j = 0; j < 4; ++j) {  // every turn is to the right
      // The indices wrap, so j = 3 tests corners 3, 0 and 1. The strict sign also rules out three
      // corners in line.
      EXPECT_LT(sgn(Cross(c[j], c[(j + 1) % 4], c[(j + 2) % 4])), 0) << q[i].name << " corner " << j;
    }
  }
  for (size_t i = 0; i + 1 < q.size(); ++i) {  // side BC of one is side AD of the next
    EXPECT_EQ(q[i].b.x, q[i + 1].a.x);
    EXPECT_EQ(q[i].b.y, q[i + 1].a.y);
    EXPECT_EQ(q[i].c.x, q[i + 1].d.x);
    EXPECT_EQ(q[i].c.y, q[i + 1].d.y);
  }
  EXPECT_EQ(QuadL().a.x, TheFigures().a.x);
  EXPECT_EQ(QuadR().c.x, TheFigures().c.x);
}

TEST(Figures, StartingBoxIsTheNearestDoubles) {
  const DoubleBox b = StartingBox();
  EXPECT_EQ(Rational(b.x_lo), 0);
  EXPECT_EQ(Rational(b.x_hi), NearestDouble("6.28"));
  EXPECT_EQ(Rational(b.y_lo), -2);
  EXPECT_EQ(Rational(b.y_hi), 2);
}

// Arb's enclosure of k*2*pi + x and comparisons against rationals.
class ArbTwoPi : public ::testing::Test {
 protected:
  // Far more bits than the 2^-200 width tested below, so Arb's own error does not decide the
  // comparisons.
  static constexpr slong kPrec = 400;
  void SetUp() override {
    arb_init(two_pi_);
    arb_const_pi(two_pi_, kPrec);
    // Doubling by a shift of the exponent is exact and adds nothing to the ball's radius.
    arb_mul_2exp_si(two_pi_, two_pi_, 1);
  }
  void TearDown() override { arb_clear(two_pi_); }

  // Certainly q < exact (sign -1) or q > exact (sign +1), where exact = x + k*2*pi.
  bool Certainly(const Rational& q, int sign, const Rational& x, int k) {
    arb_t exact, value;
    fmpq_t f;
    arb_init(exact);
    arb_init(value);
    fmpq_init(f);
    fmpq_set_mpq(f, x.get_mpq_t());
    arb_mul_si(exact, two_pi_, k, kPrec);
    arb_set_fmpq(value, f, kPrec);  // x has a short denominator: exact at this precision
    arb_add(exact, exact, value, kPrec);
    // f and value are reused for q, which is possible only because x has already been added into
    // exact.
    fmpq_set_mpq(f, q.get_mpq_t());
    arb_set_fmpq(value, f, kPrec);
    // arb_lt and arb_gt are true only if the relation holds for all points of both balls.
    // Overlapping balls give false, so too little precision fails a test instead of passing it.
    const bool result = sign < 0 ? arb_lt(value, exact) : arb_gt(value, exact);
    fmpq_clear(f);
    arb_clear(value);
    arb_clear(exact);
    return result;
  }
  arb_t two_pi_;
};

TEST_F(ArbTwoPi, EnclosureHoldsTwoPiTightly) {
  EXPECT_TRUE(Certainly(TwoPi().lo, -1, Rational(0), 1));
  EXPECT_TRUE(Certainly(TwoPi().hi, +1, Rational(0), 1));
  const Rational width = TwoPi().hi - TwoPi().lo;
  // The shift is done on an mpz_class because 2^200 does not fit a built-in integer.
  const Rational bound = Rational(1) / Rational(mpz_class(1) << 200);
  EXPECT_LT(width, bound);
}

TEST_F(ArbTwoPi, MovedBoxesHoldTheMovedPointsOutward) {
  const ExactBox box = ExactBoxOf(-0.5, 1.25, -3, 2);
  // Negative turns swap the roles of the bounds: for k = -1 the lower edge must subtract
  // TwoPi().hi, since -0.5 - TwoPi().lo would lie to the right of the true point. Zero is tested
  // apart because that move must be exact, which the strict comparisons would refuse.
  for (int k : {-2, -1, 1, 2}) {
    const ExactBox moved = MovedByTurns(box, k);
    EXPECT_TRUE(Certainly(moved.x_lo, -1, box.x_lo, k)) << k;
    EXPECT_TRUE(Certainly(moved.x_hi, +1, box.x_hi, k)) << k;
    EXPECT_EQ(moved.y_lo, box.y_lo);
    EXPECT_EQ(moved.y_hi, box.y_hi);
  }
  const ExactBox same = MovedByTurns(box, 0);
  EXPECT_EQ(same.x_lo, box.x_lo);
  EXPECT_EQ(same.x_hi, box.x_hi);
}

}  // namespace
}  // namespace check
