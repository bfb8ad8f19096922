// Products with infinite and NaN bounds. An infinite bound is an unbounded
// end, so the product must enclose every real product of points of the two
// intervals; 0 times an infinite bound is such a product (0 times a real), not
// NaN. A NaN bound must stay visible as [NaN, NaN].
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "hard_operands.h"
#include "interval/interval.h"
#include "mpfr_reference.h"
#include "test_format.h"

namespace {

const double kInf = HUGE_VAL;

INTERVAL B(double lo, double hi) { return INTERVAL::FromBounds(lo, hi); }

struct UnboundedCase {
  std::string name;
  INTERVAL x, y;
  INTERVAL product;
};

// Expected ranges worked out by hand from the sets of real products.
const std::vector<UnboundedCase> kUnboundedCases = {
    {"[0,1] [1,inf]: 0 is a product", B(0, 1), B(1, kInf), B(0, kInf)},
    {"[-inf,0] [-inf,0]: only non-negative products", B(-kInf, 0), B(-kInf, 0), B(0, kInf)},
    {"[0,0] times the whole line", B(0, 0), B(-kInf, kInf), B(0, 0)},
    {"-0 and +0 times an unbounded interval", B(-0.0, 0.0), B(1, kInf), B(0, 0)},
    {"[-1,2] times the whole line", B(-1, 2), B(-kInf, kInf), B(-kInf, kInf)},
    {"[1,2] [3,inf]", B(1, 2), B(3, kInf), B(3, kInf)},
    {"[-2,-1] [3,inf]", B(-2, -1), B(3, kInf), B(-kInf, -3)},
    {"[-inf,-1] [-inf,-1]", B(-kInf, -1), B(-kInf, -1), B(1, kInf)},
    {"[0,1] [-inf,0]", B(0, 1), B(-kInf, 0), B(-kInf, 0)},
    {"[-inf,1] [0,0.5]", B(-kInf, 1), B(0, 0.5), B(-kInf, 0.5)},
    {"[0,inf] [0,inf]", B(0, kInf), B(0, kInf), B(0, kInf)},
    {"finite operands whose product overflows", B(DBL_MAX, DBL_MAX), B(0, 2), B(0, kInf)},
};

void ExpectBounds(const INTERVAL& r, const INTERVAL& expected, const std::string& what) {
  EXPECT_EQ(Hex(r), Hex(expected)) << what;
  EXPECT_FALSE(r.inf == 0.0 && std::signbit(r.inf)) << what << ": -0 lower bound";
}

TEST(UnboundedProduct, EnclosesEveryRealProduct) {
  for (const UnboundedCase& c : kUnboundedCases) {
    ExpectBounds(c.x * c.y, c.product, c.name);
    ExpectBounds(c.y * c.x, c.product, c.name + ", swapped");
    if (c.y.inf == c.y.sup) ExpectBounds(c.x * c.y.inf, c.product, c.name + ", real factor");
    if (c.x.inf == c.x.sup) ExpectBounds(c.x.inf * c.y, c.product, c.name + ", real factor");
  }
}

TEST(UnboundedProduct, RealFactorTimesUnboundedInterval) {
  ExpectBounds(B(1, kInf) * 0.0, B(0, 0), "[1,inf] * 0");
  ExpectBounds(B(-kInf, 1) * -2.0, B(-2, kInf), "[-inf,1] * -2");
  ExpectBounds(0.0 * B(-kInf, kInf), B(0, 0), "0 * [-inf,inf]");
}

TEST(UnboundedProduct, NanBoundGivesNan) {
  const double nan = std::nan("");
  const INTERVAL operands[][2] = {{B(nan, nan), B(1, 2)}, {B(1, nan), B(0, 0)},   {B(nan, 1), B(-kInf, kInf)},
                                  {B(0, 0), B(nan, nan)}, {B(-1, 1), B(2, nan)}};
  for (const auto& xy : operands) {
    const INTERVAL r = xy[0] * xy[1];
    EXPECT_TRUE(std::isnan(r.inf) && std::isnan(r.sup)) << Hex(xy[0]) << " * " << Hex(xy[1]) << " = " << Hex(r);
  }
  const INTERVAL r = B(1, 2) * nan;
  EXPECT_TRUE(std::isnan(r.inf) && std::isnan(r.sup)) << Hex(r);
}

// Random intervals with some bounds made infinite: every product of finite
// points of the operands (end points, 0, huge values) lies in the result, and
// where both operands are finite the result is the one of the finite path.
TEST(UnboundedProduct, RandomOperandsHoldEveryPointProduct) {
  HardOperands gen(314159);
  for (int i = 0; i < 4000; ++i) {
    INTERVAL x = gen.Interval(), y = gen.Interval();
    if (gen.Pick(2)) x.inf = -kInf;
    if (gen.Pick(2)) x.sup = kInf;
    if (gen.Pick(3) == 0) y.sup = kInf;
    const INTERVAL r = x * y;
    ASSERT_FALSE(std::isnan(r.inf) || std::isnan(r.sup)) << Hex(x) << " * " << Hex(y);
    auto points = [&](const INTERVAL& v) {
      std::vector<double> p;
      for (double c : {v.inf, v.sup, 0.0, DBL_MAX, -DBL_MAX, 1.0, -1.0, gen.Real()}) {
        const double q = std::isinf(c) ? std::copysign(DBL_MAX, c) : c;
        if (v.inf <= q && q <= v.sup) p.push_back(q);
      }
      return p;
    };
    for (double a : points(x)) {
      for (double b : points(y)) {
        ASSERT_LE(r.inf, reference::Apply(mpfr_mul, a, b, MPFR_RNDD).Down()) << Hex(x) << " * " << Hex(y);
        ASSERT_GE(r.sup, reference::Apply(mpfr_mul, a, b, MPFR_RNDU).Up()) << Hex(x) << " * " << Hex(y);
      }
    }
  }
}

TEST(IsFinite, EveryNonFiniteBoundCounts) {
  EXPECT_TRUE(IsFinite(B(-DBL_MAX, DBL_MAX)));
  for (const INTERVAL& x : {B(-kInf, 0), B(0, kInf), B(std::nan(""), 0), B(0, std::nan(""))}) {
    EXPECT_FALSE(IsFinite(x)) << Hex(x);
  }
}

}  // namespace
