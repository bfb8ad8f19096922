// Balls of doubles: every result holds the exact results (MPFR, exact at these precisions) of
// the inputs' corners, including the corner where the radius is attained, at ordinary and edge
// inputs; overflow makes the result unusable; conversions to and from Arb are outward.
#include "check/flow/fast_ball.h"

#include <arb.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "check/flow/balls.h"

namespace check::flow {
namespace {

// Exact for sums of up to 64 products of doubles and of the corners of balls of doubles.
constexpr mpfr_prec_t kExact = 4400;

// A sum of corners and products of corners of balls, exactly.
class Exact {
 public:
  Exact() {
    mpfr_init2(v_, kExact);
    mpfr_init2(a_, kExact);
    mpfr_init2(b_, kExact);
    mpfr_set_zero(v_, 1);
  }
  ~Exact() {
    mpfr_clear(v_);
    mpfr_clear(a_);
    mpfr_clear(b_);
  }
  Exact(const Exact&) = delete;
  Exact& operator=(const Exact&) = delete;
  // += sign * (a.mid + sa a.rad), sa in {-1, 0, 1}.
  void AddCorner(const FastBall& a, int sa, int sign = 1) {
    Corner(a_, a, sa);
    if (sign < 0) mpfr_neg(a_, a_, MPFR_RNDN);
    mpfr_add(v_, v_, a_, MPFR_RNDN);
  }
  // += (a.mid + sa a.rad)(b.mid + sb b.rad).
  void AddProduct(const FastBall& a, int sa, const FastBall& b, int sb) {
    Corner(a_, a, sa);
    Corner(b_, b, sb);
    mpfr_mul(a_, a_, b_, MPFR_RNDN);
    mpfr_add(v_, v_, a_, MPFR_RNDN);
  }
  // value = value * (h.mid + sh h.rad) + (a.mid + sa a.rad): one Horner step.
  void HornerStep(const FastBall& h, int sh, const FastBall& a, int sa) {
    Corner(a_, h, sh);
    mpfr_mul(v_, v_, a_, MPFR_RNDN);
    AddCorner(a, sa);
  }
  // |value - ball.mid| <= ball.rad, decided exactly.
  bool In(const FastBall& ball) {
    mpfr_sub_d(a_, v_, ball.mid, MPFR_RNDN);
    mpfr_abs(a_, a_, MPFR_RNDN);
    return mpfr_cmp_d(a_, ball.rad) <= 0;
  }

 private:
  static void Corner(mpfr_t out, const FastBall& a, int s) {
    mpfr_set_d(out, a.rad, MPFR_RNDN);
    mpfr_mul_si(out, out, s, MPFR_RNDN);
    mpfr_add_d(out, out, a.mid, MPFR_RNDN);
  }
  mpfr_t v_, a_, b_;
};

int Sign(double x) { return x < 0 ? -1 : 1; }

enum class Op { kAdd, kSub, kMul };

FastBall Apply(Op op, const FastBall& a, const FastBall& b) {
  return op == Op::kAdd ? Add(a, b) : op == Op::kSub ? Sub(a, b) : Mul(a, b);
}

bool HoldsCorner(Op op, const FastBall& a, const FastBall& b, int sa, int sb, const FastBall& r) {
  Exact e;
  if (op == Op::kMul) {
    e.AddProduct(a, sa, b, sb);
  } else {
    e.AddCorner(a, sa);
    e.AddCorner(b, sb, op == Op::kAdd ? 1 : -1);
  }
  return e.In(r);
}

struct OpCase {
  const char* what;
  Op op;
  FastBall a, b;
};

// Edge inputs: each row needs one of the radius' terms (the inputs' radii, the midpoint's
// rounding, the underflow term, the safety factor) to hold its exact result.
const OpCase kEdgeCases[] = {
    {"inexact sum of points", Op::kAdd, {1.0, 0}, {0x1p-60, 0}},
    {"inexact difference of points", Op::kSub, {1.0, 0}, {0x1.8p-60, 0}},
    {"inexact product of points", Op::kMul, {1.0 / 3, 0}, {3.0, 0}},
    {"product of points underflows", Op::kMul, {0x1.8p-600, 0}, {0x1.4p-500, 0}},
    {"subnormal times a fraction", Op::kMul, {0x3p-1074, 0}, {0.75, 0}},
    {"radii not summable exactly", Op::kAdd, {0, 1.0}, {0, 0x1p-60}},
    {"radius product not exact", Op::kMul, {1.0, 1.0 / 3}, {1.0 / 3, 1.0 / 7}},
    {"product radius from both", Op::kMul, {-2.5, 1e-3}, {4.0, 2e-3}},
    {"signed zeros", Op::kMul, {-0.0, 0x1p-30}, {0.0, 0x1p-20}},
    {"huge values", Op::kAdd, {0x1.fffffffffffffp1023, 0}, {-0x1p1000, 0x1p990}},
    {"huge times tiny", Op::kMul, {0x1p1000, 0x1p950}, {0x1.1p-1060, 0}},
};

TEST(FastBall, OperationsHoldTheExactResultsAtEveryCorner) {
  for (const OpCase& k : kEdgeCases) {
    const FastBall r = Apply(k.op, k.a, k.b);
    ASSERT_TRUE(IsFinite(r)) << k.what;
    for (int sa = -1; sa <= 1; ++sa) {
      for (int sb = -1; sb <= 1; ++sb) {
        EXPECT_TRUE(HoldsCorner(k.op, k.a, k.b, sa, sb, r)) << k.what << " corner " << sa << sb;
      }
    }
  }
}

TEST(FastBall, RandomOperationsHoldTheCornerWhereTheRadiusIsReached) {
  std::mt19937_64 rng(20270102);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> scale(-40, 40);
  for (int n = 0; n < 3000; ++n) {
    const FastBall a{std::ldexp(unit(rng), scale(rng)),
                     std::ldexp(std::fabs(unit(rng)), scale(rng) - 40)};
    const FastBall b{std::ldexp(unit(rng), scale(rng)),
                     n % 3 == 0 ? 0.0 : std::ldexp(std::fabs(unit(rng)), scale(rng) - 40)};
    for (Op op : {Op::kAdd, Op::kSub, Op::kMul}) {
      const FastBall r = Apply(op, a, b);
      // The product's deviation is largest where the signs follow the other factor's midpoint.
      const int sa = op == Op::kMul ? Sign(b.mid) : 1;
      const int sb = op == Op::kMul ? Sign(a.mid) : op == Op::kAdd ? 1 : -1;
      EXPECT_TRUE(HoldsCorner(op, a, b, sa, sb, r)) << n;
      EXPECT_TRUE(HoldsCorner(op, a, b, -sa, -sb, r)) << n;
      EXPECT_TRUE(HoldsCorner(op, a, b, 0, 0, r)) << n;
      // Not much wider than the exact radius.
      const double exact_rad = op == Op::kMul
                                   ? std::fabs(a.mid) * b.rad + a.rad * (std::fabs(b.mid) + b.rad)
                                   : a.rad + b.rad;
      EXPECT_LE(r.rad, exact_rad * (1 + 1e-11) + 3e-16 * std::fabs(r.mid)) << n;
    }
  }
}

// sum_j a[j] b[last - j] at the corner that reaches the radius (each factor moved towards the
// sign of its partner), at the opposite one and at the midpoints.
bool ConvolutionHolds(const std::vector<FastBall>& a, const std::vector<FastBall>& b, int flip,
                      const FastBall& r) {
  const int n = static_cast<int>(a.size());
  Exact e;
  for (int j = 0; j < n; ++j) {
    const FastBall& p = a[j];
    const FastBall& q = b[n - 1 - j];
    e.AddProduct(p, flip * Sign(q.mid), q, flip * Sign(p.mid));
  }
  return e.In(r);
}

TEST(FastBall, ConvolutionHoldsTheExactSums) {
  struct Case {
    const char* what;
    int n;
    double radius;  // relative radius of the inputs (0: points)
    int spread;     // exponent range of the inputs
    int shift;      // exponent added to every input (products below the normal range)
  };
  const Case cases[] = {
      {"points of one scale", 13, 0, 0, 0}, {"points of many scales", 40, 0, 30, 0},
      {"narrow balls", 13, 1e-12, 4, 0},    {"wide balls", 25, 1e-2, 10, 0},
      {"one term", 1, 1e-8, 0, 0},          {"cancelling points", 2, 0, 0, 0},
      {"subnormal products", 8, 0, 0, -535}};
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (const Case& k : cases) {
    std::uniform_int_distribution<int> scale(-k.spread, k.spread);
    for (int trial = 0; trial < 200; ++trial) {
      std::vector<FastBall> a(k.n), b(k.n);
      for (int j = 0; j < k.n; ++j) {
        a[j].mid = std::ldexp(unit(rng), scale(rng) + k.shift);
        b[j].mid = std::ldexp(unit(rng), scale(rng) + k.shift);
        a[j].rad = k.radius * std::fabs(a[j].mid);
        b[j].rad = k.radius * std::fabs(b[j].mid);
      }
      if (k.n == 2 && k.radius == 0) b[0].mid = -a[0].mid * b[1].mid / a[1].mid;
      const FastBall r = Convolution(a.data(), b.data(), k.n - 1, k.n);
      ASSERT_TRUE(IsFinite(r)) << k.what;
      for (int flip : {1, -1, 0})
        EXPECT_TRUE(ConvolutionHolds(a, b, flip, r)) << k.what << " " << trial;
    }
  }
}

TEST(FastBall, HullWithZeroHoldsTheBallAndZero) {
  const FastBall cases[] = {{3.0, 1.0},
                            {-3.0, 1.0},
                            {0.5, 2.0},
                            {1.0 / 3, 0},
                            {-0.1, 1e-17},
                            {0x3p-1074, 0x1p-1074},
                            {0x1.fffffffffffffp-1022, 0},
                            {0x1p1000, 0x1p999},
                            {-0.0, 0},
                            {1.0, 0x1p-60},
                            {-1.0, 0x1p-60}};
  for (const FastBall& a : cases) {
    const FastBall r = HullWithZero(a);
    ASSERT_TRUE(IsFinite(r)) << a.mid;
    Exact zero;
    EXPECT_TRUE(zero.In(r)) << a.mid << " " << a.rad;
    for (int s = -1; s <= 1; s += 2) {
      Exact corner;
      corner.AddCorner(a, s);
      EXPECT_TRUE(corner.In(r)) << a.mid << " " << a.rad << " corner " << s;
    }
    EXPECT_LE(r.rad, (std::fabs(a.mid) + a.rad) * (1 + 1e-12) + 1e-290) << a.mid;
  }
}

// Horner's value holds the polynomial at every corner of the coefficients and the step.
TEST(FastBall, HornerHoldsThePolynomialAtCorners) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> sign(-1, 1);
  for (int trial = 0; trial < 300; ++trial) {
    const int order = 1 + trial % 14;
    std::vector<FastBall> a(order + 1);
    for (FastBall& c : a)
      c = {std::ldexp(unit(rng), -(trial % 7)), trial % 3 == 0 ? 0.0 : 1e-9 * std::fabs(unit(rng))};
    const FastBall h{0.1 * std::fabs(unit(rng)), trial % 2 == 0 ? 0.0 : 1e-6};
    const FastBall r = Horner(a.data(), order, h);
    for (int n = 0; n < 8; ++n) {
      Exact e;
      const int sh = sign(rng);
      e.AddCorner(a[order], sign(rng));
      for (int i = order - 1; i >= 0; --i) e.HornerStep(h, sh, a[i], sign(rng));
      EXPECT_TRUE(e.In(r)) << trial;
    }
  }
}

TEST(FastBall, OverflowMakesTheResultUnusable) {
  const double big = 0x1p1000;
  const FastBall cases[] = {
      Mul({big, 0}, {big, 0}), Add({0x1.fffffffffffffp1023, 0}, {0x1p1000, 0}),
      Mul({1.0, big}, {1.0, big}), Mul({std::numeric_limits<double>::infinity(), 0}, {0.0, 0}),
      Convolution(std::vector<FastBall>{{big, 0}, {1, 0}}.data(),
                  std::vector<FastBall>{{1, 0}, {big, 0}}.data(), 1, 2)};
  BallArray out(1);
  for (const FastBall& r : cases) {
    EXPECT_FALSE(IsFinite(r));
    ToArb(out[0], r);
    EXPECT_FALSE(arb_is_finite(out[0]));
  }
  // A finite midpoint with a NaN or infinite radius, and the reverse.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const FastBall& r :
       {FastBall{1.0, nan}, FastBall{1.0, inf}, FastBall{nan, 0.0}, FastBall{-inf, 1.0}}) {
    ToArb(out[0], r);
    EXPECT_FALSE(arb_is_finite(out[0]));
  }
}

TEST(FastBall, ConversionsToAndFromArbAreOutward) {
  BallArray x(1), back(1);
  struct Case {
    const char* what;
    const char* mid;
    int rad_exponent;  // radius 2^e, or none below -2000
  };
  const Case cases[] = {
      {"a third, exact midpoint", "0.33333333333333333333333333333333333333", -3000},
      {"a third with a radius", "0.33333333333333333333333333333333333333", -40},
      {"negative, tiny radius", "-2.718281828459045235360287471352662497757", -1070},
      {"below the subnormals", "1e-330", -3000},
      {"a subnormal", "3e-320", -1100},
      {"zero with a radius", "0", -20}};
  for (const Case& k : cases) {
    arb_set_str(x[0], k.mid, 256);
    arb_get_mid_arb(x[0], x[0]);
    if (k.rad_exponent > -2000) arb_add_error_2exp_si(x[0], k.rad_exponent);
    const FastBall f = FromArb(x[0]);
    ASSERT_TRUE(IsFinite(f)) << k.what;
    ToArb(back[0], f);
    EXPECT_TRUE(arb_contains(back[0], x[0])) << k.what;
    // Not vacuous: within a few roundings of the ball.
    EXPECT_LE(f.rad, 2 * mag_get_d(arb_radref(x[0])) + 0x1p-52 * std::fabs(f.mid) + 0x1p-999)
        << k.what;
  }
  // Midpoints of 54 and 60 bits (exactly), and of 53 bits just below the normal range.
  const slong extra_bits[] = {-53, -59};
  for (slong e : extra_bits) {
    arb_one(x[0]);
    arb_mul_2exp_si(back[0], x[0], e);
    arb_add(x[0], x[0], back[0], ARF_PREC_EXACT);
    ToArb(back[0], FromArb(x[0]));
    EXPECT_TRUE(arb_contains(back[0], x[0])) << "1 + 2^" << e;
  }
  arb_set_d(x[0], 1.0 + 0x1p-52);
  arb_mul_2exp_si(x[0], x[0], -1030);
  ToArb(back[0], FromArb(x[0]));
  EXPECT_TRUE(arb_contains(back[0], x[0])) << "53 bits below the normal range";
  // A midpoint beyond the doubles, and a non-finite ball, do not convert.
  arb_one(x[0]);
  arb_mul_2exp_si(x[0], x[0], 1100);
  EXPECT_FALSE(IsFinite(FromArb(x[0])));
  arb_indeterminate(x[0]);
  EXPECT_FALSE(IsFinite(FromArb(x[0])));
  // ToArb keeps midpoint and radius exactly or larger.
  const FastBall f{0.1, 0x1.3p-50};
  ToArb(back[0], f);
  EXPECT_EQ(arf_get_d(arb_midref(back[0]), ARF_RND_NEAR), 0.1);
  EXPECT_GE(mag_get_d(arb_radref(back[0])), f.rad);
}

}  // namespace
}  // namespace check::flow
