// Every arithmetic operation against MPFR at 256 bits on random operands
// biased toward hard cases. Each bound must be the directed rounding of the
// exact extreme value (these operations round once, so nothing wider is
// acceptable), and exact results at points inside the operands must lie in it.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include <string>
#include <ostream>

#include "hard_operands.h"
#include "interval/interval.h"
#include "mpfr_reference.h"
#include "test_format.h"

namespace {

using reference::Real;
using MpfrOp = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

constexpr int kCasesPerOperation = 2000;
constexpr int kPointsPerCase = 3;
constexpr int kReportedFailures = 5;

// How the second operand (or the first) is drawn.
enum class Operands { kTwoIntervals, kFirstReal, kSecondReal, kSecondTen };

struct BinaryRow {
  const char* name;
  INTERVAL (*op)(const INTERVAL&, const INTERVAL&);  // real operands come as point intervals
  MpfrOp exact;
  Operands operands;
};

const BinaryRow kBinaryRows[] = {
    {"x+y", [](const INTERVAL& x, const INTERVAL& y) { return x + y; }, mpfr_add, Operands::kTwoIntervals},
    {"x+r", [](const INTERVAL& x, const INTERVAL& y) { return x + y.inf; }, mpfr_add, Operands::kSecondReal},
    {"r+x", [](const INTERVAL& x, const INTERVAL& y) { return x.inf + y; }, mpfr_add, Operands::kFirstReal},
    {"x-y", [](const INTERVAL& x, const INTERVAL& y) { return x - y; }, mpfr_sub, Operands::kTwoIntervals},
    {"x-r", [](const INTERVAL& x, const INTERVAL& y) { return x - y.inf; }, mpfr_sub, Operands::kSecondReal},
    {"r-x", [](const INTERVAL& x, const INTERVAL& y) { return x.inf - y; }, mpfr_sub, Operands::kFirstReal},
    {"x*y", [](const INTERVAL& x, const INTERVAL& y) { return x * y; }, mpfr_mul, Operands::kTwoIntervals},
    {"x*r", [](const INTERVAL& x, const INTERVAL& y) { return x * y.inf; }, mpfr_mul, Operands::kSecondReal},
    {"r*x", [](const INTERVAL& x, const INTERVAL& y) { return x.inf * y; }, mpfr_mul, Operands::kFirstReal},
    {"x/r", [](const INTERVAL& x, const INTERVAL& y) { return x / y.inf; }, mpfr_div, Operands::kSecondReal},
    {"x/10", [](const INTERVAL& x, const INTERVAL& y) { return x / y.inf; }, mpfr_div, Operands::kSecondTen},
};

void PrintTo(const BinaryRow& row, std::ostream* os) { *os << row.name; }

class BinaryOperation : public ::testing::TestWithParam<BinaryRow> {};

// For + - * and / by a real the extremes over a box are at its corners.
struct ExactRange {
  Real lo, hi;
};

ExactRange CornerRange(MpfrOp exact, const INTERVAL& x, const INTERVAL& y) {
  ExactRange r{reference::Apply(exact, x.inf, y.inf, MPFR_RNDD), reference::Apply(exact, x.inf, y.inf, MPFR_RNDU)};
  for (double a : {x.inf, x.sup}) {
    for (double b : {y.inf, y.sup}) {
      const Real lo = reference::Apply(exact, a, b, MPFR_RNDD), hi = reference::Apply(exact, a, b, MPFR_RNDU);
      if (lo < r.lo) r.lo = lo;
      if (r.hi < hi) r.hi = hi;
    }
  }
  return r;
}

TEST_P(BinaryOperation, BoundsAreTheDirectedRoundingsOfTheExactRange) {
  const BinaryRow& row = GetParam();
  HardOperands gen(std::hash<std::string>{}(row.name));
  int failures = 0;
  for (int i = 0; i < kCasesPerOperation && failures < kReportedFailures; ++i) {
    INTERVAL x = gen.Interval(), y = gen.Interval();
    if (row.operands == Operands::kFirstReal) x = INTERVAL(gen.Real());
    if (row.operands == Operands::kSecondReal) y = INTERVAL(row.exact == mpfr_div ? gen.NonZero() : gen.Real());
    if (row.operands == Operands::kSecondTen) y = INTERVAL(10.0);
    const INTERVAL r = row.op(x, y);
    const ExactRange exact = CornerRange(row.exact, x, y);
    bool ok = r.inf == exact.lo.Down() && r.sup == exact.hi.Up();
    for (int k = 0; k < kPointsPerCase && ok; ++k) {
      const double p = gen.PointIn(x), q = gen.PointIn(y);
      ok = r.inf <= reference::Apply(row.exact, p, q, MPFR_RNDD).Down() &&
           reference::Apply(row.exact, p, q, MPFR_RNDU).Up() <= r.sup;
    }
    if (!ok) {
      ++failures;
      ADD_FAILURE() << row.name << " with x = " << Hex(x) << ", y = " << Hex(y) << " gave " << Hex(r)
                    << "; exact range rounds to [" << Hex(exact.lo.Down()) << ", " << Hex(exact.hi.Up()) << "]";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AgainstMpfr, BinaryOperation, ::testing::ValuesIn(kBinaryRows),
                         [](const auto& info) {
                           std::string n;
                           for (const char* c = info.param.name; *c; ++c) {
                             switch (*c) {
                               case '+': n += "Plus"; break;
                               case '-': n += "Minus"; break;
                               case '*': n += "Times"; break;
                               case '/': n += "Over"; break;
                               default: n += *c;
                             }
                           }
                           return n;
                         });

// Unary minus, Mid and Diam on the same operand mix.
class UnaryOperations : public ::testing::Test {
 protected:
  HardOperands gen{20261222};
};

TEST_F(UnaryOperations, NegationIsExact) {
  for (int i = 0; i < kCasesPerOperation; ++i) {
    const INTERVAL x = gen.Interval(), r = -x;
    ASSERT_TRUE(r.inf == -x.sup && r.sup == -x.inf) << Hex(x) << " gave " << Hex(r);
  }
  // Zero bounds come out as +0, so a negated box never prints "-0".
  const INTERVAL z = -INTERVAL(-2.0, 0.0);
  EXPECT_FALSE(std::signbit(z.inf)) << Hex(z);
  EXPECT_FALSE(std::signbit((-INTERVAL(0.0)).sup));
}

// Diam is sup - inf rounded up: never below the exact width, and the least
// double that is not.
TEST_F(UnaryOperations, DiamIsTheWidthRoundedUp) {
  for (int i = 0; i < kCasesPerOperation; ++i) {
    const INTERVAL x = gen.Interval();
    const double width_up = reference::Apply(mpfr_sub, x.sup, x.inf, MPFR_RNDU).Up();
    ASSERT_EQ(Diam(x), width_up) << Hex(x);
  }
}

// Widths that are not doubles, so that Diam must round: the result is the
// least double not below the exact width.
TEST_F(UnaryOperations, DiamRoundsAWidthThatIsNotADoubleUp) {
  const INTERVAL cases[] = {INTERVAL(-std::ldexp(1.0, -54), 1.0), INTERVAL(0.1, 1e20),
                            INTERVAL(-1.0, std::ldexp(1.0, -60)), INTERVAL(std::ldexp(1.0, -200), 1.0), 
                            INTERVAL(-DBL_MAX, DBL_MAX),          INTERVAL(-0.3, 0.7)};
  for (const INTERVAL& x : cases) {
    const Real exact = reference::Apply(mpfr_sub, x.sup, x.inf, MPFR_RNDN);
    ASSERT_NE(exact.Down(), exact.Up()) << Hex(x) << ": the width is a double, the case shows nothing";
    const double d = Diam(x);
    EXPECT_EQ(d, exact.Up()) << Hex(x) << " gave " << Hex(d);
  }
}

// Mid is inf + (sup - inf) * 0.5 with each operation rounded up, and lies in
// the interval whenever the width does not overflow.
TEST_F(UnaryOperations, MidFollowsItsFormulaAndLiesInside) {
  for (int i = 0; i < kCasesPerOperation; ++i) {
    const INTERVAL x = gen.Interval();
    const double width_up = reference::Apply(mpfr_sub, x.sup, x.inf, MPFR_RNDU).Up();
    const double half_up = reference::Apply(mpfr_mul, width_up, 0.5, MPFR_RNDU).Up();
    const double expected = reference::Apply(mpfr_add, x.inf, half_up, MPFR_RNDU).Up();
    const double m = Mid(x);
    ASSERT_EQ(m, expected) << Hex(x);
    if (std::isfinite(width_up)) {
      ASSERT_TRUE(x.inf <= m && m <= x.sup) << Hex(x) << " mid " << Hex(m);
    }
  }
}

}  // namespace
