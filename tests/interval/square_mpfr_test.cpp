// Sqr against MPFR at 256 bits. The exact range of t^2 over [a, b] is
// [min a^2, b^2 over the ends, or 0 when the interval holds 0; max of a^2,
// b^2]; each bound of Sqr is one square rounded once, so it must be the
// directed rounding of the exact bound, and a range that holds 0 starts at +0.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "hard_operands.h"
#include "interval/interval.h"
#include "mpfr_reference.h"
#include "test_format.h"

namespace {

using reference::Real;

const double kInf = HUGE_VAL;

INTERVAL B(double lo, double hi) { return INTERVAL::FromBounds(lo, hi); }

int TestScale() {
  const char* s = std::getenv("PENDULUM_TEST_SCALE");
  const int v = s ? std::atoi(s) : 1;
  return v > 0 ? v : 1;
}

// t^2 at 256 bits: exact for every double (and +inf for an infinite one).
Real Square(double t) {
  Real r;
  mpfr_sqr(r.get(), Real(t).get(), MPFR_RNDN);
  return r;
}

struct ExactSquareRange {
  Real lo, hi;
};

ExactSquareRange SquareRange(const INTERVAL& x) {
  const Real a = Square(x.inf), b = Square(x.sup);
  ExactSquareRange r{a < b ? a : b, a < b ? b : a};
  if (x.inf <= 0.0 && 0.0 <= x.sup) r.lo = Real(0.0);
  return r;
}

// Failure text, or empty when Sqr(x) is right.
std::string CheckSquare(const INTERVAL& x) {
  const INTERVAL r = Sqr(x);
  const std::string head = "Sqr(" + Hex(x) + ") = " + Hex(r);
  if (std::isnan(x.inf) || std::isnan(x.sup)) {
    return std::isnan(r.inf) && std::isnan(r.sup) ? "" : head + ": a NaN bound must give [NaN, NaN]";
  }
  const ExactSquareRange exact = SquareRange(x);
  const double lo = exact.lo.Down(), hi = exact.hi.Up();
  if (!(r.inf <= lo && hi <= r.sup)) {
    return head + " misses the exact range, which rounds out to [" + Hex(lo) + ", " + Hex(hi) + "]";
  }
  if (r.inf != lo || r.sup != hi) return head + " is wider than [" + Hex(lo) + ", " + Hex(hi) + "]";
  if (x.inf <= 0.0 && 0.0 <= x.sup && !(r.inf == 0.0 && !std::signbit(r.inf))) {
    return head + ": the range holds 0, the lower bound must be +0";
  }
  return "";
}

struct SquareCase {
  const char* name;
  INTERVAL x;
};

const double kTenth = 0.1;                   // 0.1^2 is no double: both bounds round
const double kTiny = std::ldexp(1.0, -540);  // its square underflows
const double kSubnormal = std::ldexp(1.3, -1060);
const double kNan = std::nan("");

const std::vector<SquareCase> kSquareCases = {
    {"positive", B(2.0, 3.0)},
    {"positive, inexact squares", B(kTenth, 0.3)},
    {"negative", B(-3.0, -2.0)},
    {"negative, inexact squares", B(-0.3, -kTenth)},
    {"straddling, upper side larger", B(-1.0, 2.0)},
    {"straddling, lower side larger", B(-3.0, 0.5)},
    {"straddling, inexact larger square", B(-0.7, kTenth)},
    {"straddling, equal sides", B(-1.5, 1.5)},
    {"upper bound zero", B(-2.0, 0.0)},
    {"upper bound minus zero", B(-2.0, -0.0)},
    {"lower bound minus zero", B(-0.0, 3.0)},
    {"zero", B(0.0, 0.0)},
    {"minus zero", B(-0.0, -0.0)},
    {"point", B(3.0, 3.0)},
    {"negative point", B(-3.0, -3.0)},
    {"inexact point", B(kTenth, kTenth)},
    {"inexact negative point", B(-kTenth, -kTenth)},
    {"a few ulps around one", B(1.0 - DBL_EPSILON, 1.0 + 2 * DBL_EPSILON)},
    {"squares underflow", B(kTiny, 2 * kTiny)},
    {"negative squares underflow", B(-2 * kTiny, -kTiny)},
    {"subnormal operand", B(-kSubnormal, 1e-300)},
    {"squares overflow", B(1e200, 1e300)},
    {"negative squares overflow", B(-1e300, -1e200)},
    {"largest double", B(-DBL_MAX, 1.0)},
    {"upper bound infinite", B(2.0, kInf)},
    {"lower bound infinite", B(-kInf, -3.0)},
    {"unbounded, straddling", B(-kInf, 1.0)},
    {"whole line", B(-kInf, kInf)},
    {"NaN", B(kNan, kNan)},
    {"NaN lower bound", B(kNan, 1.0)},
    {"NaN upper bound", B(-1.0, kNan)},
    {"NaN upper bound, negative lower", B(-3.0, kNan)},
};

TEST(SqrRange, TableOfCasesAgainstMpfr) {
  for (const SquareCase& c : kSquareCases) {
    const std::string failure = CheckSquare(c.x);
    EXPECT_TRUE(failure.empty()) << c.name << ": " << failure;
  }
}

// Where the interval holds 0, x * x takes the two factors as independent and
// reaches below 0; Sqr does not.
TEST(SqrRange, TighterThanTheProductWhereTheIntervalHoldsZero) {
  const INTERVAL x = B(-1.0, 2.0);
  EXPECT_EQ(Hex(x * x), Hex(B(-2.0, 4.0)));
  EXPECT_EQ(Hex(Sqr(x)), Hex(B(0.0, 4.0)));
}

TEST(SqrRange, RandomOperandsAgainstMpfr) {
  HardOperands gen(20261223);
  const int cases = 4000 * TestScale();
  int failures = 0;
  for (int i = 0; i < cases && failures < 5; ++i) {
    INTERVAL x = gen.Interval();
    if (gen.Pick(10) == 0) (gen.Pick(2) ? x.inf : x.sup) = gen.Pick(2) ? -kInf : kInf;
    if (x.inf > x.sup) x = B(x.sup, x.inf);
    const std::string failure = CheckSquare(x);
    if (!failure.empty()) {
      ++failures;
      ADD_FAILURE() << failure;
    }
  }
}

}  // namespace
