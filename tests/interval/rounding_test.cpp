// Bit-exact checks that directed rounding really happens in the optimised
// build, whatever rounding mode and flush-to-zero state the caller left, and
// that the caller's state survives every operation.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <ostream>
#include <functional>
#include <string>

#include "interval/interval.h"
#include "test_format.h"

namespace {

const double kTiny = std::ldexp(1.0, -54);  // half an ulp of 1 below
const double kUlp1 = std::ldexp(1.0, -52);
const double kMinSubnormal = std::ldexp(1.0, -1074);

constexpr unsigned kFlushBits = 0x8040u;  // flush-to-zero and denormals-are-zero

struct CallerState {
  const char* name;
  int mode;
  bool flush_subnormals;
};

const CallerState kCallerStates[] = {
    {"nearest", FE_TONEAREST, false}, {"upward", FE_UPWARD, false},
    {"downward", FE_DOWNWARD, false}, {"towardzero", FE_TOWARDZERO, false},
    {"nearest_ftz", FE_TONEAREST, true}, {"downward_ftz", FE_DOWNWARD, true},
};

void PrintTo(const CallerState& s, std::ostream* os) { *os << s.name; }

// The control part of MXCSR: rounding, flush-to-zero, denormals-are-zero, masks.
unsigned ControlBits() { return _mm_getcsr() & 0xFFC0u; }

class RoundingUnderCallerMode : public ::testing::TestWithParam<CallerState> {
 protected:
  void SetUp() override {
    ASSERT_EQ(std::fesetround(GetParam().mode), 0);
    if (GetParam().flush_subnormals) _mm_setcsr(_mm_getcsr() | kFlushBits);
    caller_bits_ = ControlBits();
  }
  void TearDown() override {
    _mm_setcsr(_mm_getcsr() & ~kFlushBits);
    std::fesetround(FE_TONEAREST);
  }
  unsigned caller_bits_ = 0;
};

TEST_P(RoundingUnderCallerMode, SumOfOneAndTinyIsStrictlyOutward) {
  volatile double one = 1.0, tiny = kTiny;
  const INTERVAL s = INTERVAL(one) + INTERVAL(tiny);
  EXPECT_EQ(s.inf, 1.0);
  EXPECT_EQ(s.sup, std::nextafter(1.0, 2.0));
  const INTERVAL d = INTERVAL(one) - INTERVAL(tiny);
  EXPECT_EQ(d.inf, std::nextafter(1.0, 0.0));
  EXPECT_EQ(d.sup, 1.0);
  EXPECT_EQ(std::fegetround(), GetParam().mode);
}

TEST_P(RoundingUnderCallerMode, ProductAndQuotientAreOutward) {
  volatile double third = 0.3333333333333333;
  const INTERVAL p = INTERVAL(third) * 3.0;
  EXPECT_LE(p.inf, 1.0);
  EXPECT_GE(p.sup, 1.0);
  EXPECT_LT(p.inf, p.sup);
  const INTERVAL q = INTERVAL(1.0) / 10.0;
  EXPECT_LT(q.inf, q.sup);
  EXPECT_EQ(std::nextafter(q.inf, 1.0), q.sup);
  EXPECT_EQ(std::fegetround(), GetParam().mode);
}

TEST_P(RoundingUnderCallerMode, ExactResultsStayPoints) {
  const INTERVAL s = INTERVAL(-0.516) - 1.0;
  EXPECT_EQ(s.inf, s.sup);
  const INTERVAL z = INTERVAL(0.0) * INTERVAL(3.0, 4.0);
  EXPECT_EQ(z.inf, 0.0);
  EXPECT_EQ(z.sup, 0.0);
  EXPECT_FALSE(std::signbit(z.inf));
  EXPECT_EQ(std::fegetround(), GetParam().mode);
}

// Operations whose correctly directed result is known to the bit. The operands
// are read through volatile so the compiler cannot fold anything.
struct BitExactCase {
  const char* name;
  std::function<INTERVAL(double, double)> op;
  double a, b;
  double inf, sup;
};

const BitExactCase kBitExactCases[] = {
    {"square of 1+ulp", [](double a, double b) { return INTERVAL(a) * INTERVAL(b); }, 1.0 + kUlp1, 1.0 + kUlp1,
     1.0 + 2 * kUlp1, 1.0 + 3 * kUlp1},
    {"product with a real", [](double a, double b) { return INTERVAL(a, -a) * b; }, 1.0 + kUlp1, -(1.0 + kUlp1),
     -(1.0 + 3 * kUlp1), 1.0 + 3 * kUlp1},
    {"one third", [](double a, double b) { return INTERVAL(a) / b; }, 1.0, 3.0, 0x1.5555555555555p-2,
     0x1.5555555555556p-2},
    {"minus a tenth", [](double a, double b) { return INTERVAL(a) / b; }, -1.0, 10.0, -0x1.999999999999ap-4,
     -0x1.9999999999999p-4},
    {"subnormal sum", [](double a, double b) { return INTERVAL(a) + INTERVAL(b); }, kMinSubnormal, kMinSubnormal,
     2 * kMinSubnormal, 2 * kMinSubnormal},
    {"underflowing product", [](double a, double b) { return INTERVAL(a) * b; }, kMinSubnormal, 0.5, 0.0,
     kMinSubnormal},
    {"overflowing sum", [](double a, double b) { return INTERVAL(a) + b; }, DBL_MAX, DBL_MAX, DBL_MAX, HUGE_VAL},
    {"cancellation gives +0", [](double a, double b) { return INTERVAL(a) - INTERVAL(b); }, 0.75, 0.75, 0.0, 0.0},
    {"Mid rounds the half ulp up", [](double a, double b) { return INTERVAL(Mid(INTERVAL(a, b))); }, 1.0,
     1.0 + kUlp1, 1.0 + kUlp1, 1.0 + kUlp1},
    // Sign tests of subnormal bounds, which denormals-are-zero would read as 0
    // (FromBounds: the ordering constructor compares too).
    {"square of subnormals across 0", [](double a, double b) { return Sqr(INTERVAL::FromBounds(a, b)); },
     -60 * kMinSubnormal,
     kMinSubnormal, 0.0, kMinSubnormal},
    {"negation of subnormals", [](double a, double b) { return -INTERVAL::FromBounds(a, b); }, kMinSubnormal,
     2 * kMinSubnormal, -2 * kMinSubnormal, -kMinSubnormal},
    {"Diam rounds up", [](double a, double b) { return INTERVAL(Diam(INTERVAL(a, b))); }, -kTiny, 1.0, 1.0 + kUlp1,
     1.0 + kUlp1},
};

// By the bits: under denormals-are-zero a subnormal compares equal to 0.
bool IsMinusZero(double v) {
  unsigned long long bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits == 0x8000000000000000ull;
}

TEST_P(RoundingUnderCallerMode, BitExactCases) {
  for (const BitExactCase& c : kBitExactCases) {
    volatile double a = c.a, b = c.b;
    const INTERVAL r = c.op(a, b);
    EXPECT_EQ(Hex(r), Hex(INTERVAL::FromBounds(c.inf, c.sup))) << c.name;
    EXPECT_FALSE(IsMinusZero(r.inf)) << c.name << ": -0 lower bound";
  }
}

// Every operation leaves the caller's rounding and flush state as it was,
// including the elementary functions on both of their evaluation paths.
struct NamedOperation {
  const char* name;
  std::function<void(const INTERVAL&)> run;
};

const NamedOperation kOperations[] = {
    {"x+y", [](const INTERVAL& x) { (void)(x + x); }},
    {"x-r", [](const INTERVAL& x) { (void)(x - 0.1); }},
    {"x*y", [](const INTERVAL& x) { (void)(x * x); }},
    {"r*x", [](const INTERVAL& x) { (void)(0.1 * x); }},
    {"x/r", [](const INTERVAL& x) { (void)(x / 10.0); }},
    {"-x", [](const INTERVAL& x) { (void)(-x); }},
    {"Mid", [](const INTERVAL& x) { (void)Mid(x); }},
    {"Diam", [](const INTERVAL& x) { (void)Diam(x); }},
    {"Sin", [](const INTERVAL& x) { (void)Sin(x); }},
    {"Cos", [](const INTERVAL& x) { (void)Cos(x); }},
    {"Sin, large argument", [](const INTERVAL& x) { (void)Sin(x + 1e10); }},
    {"Cos, large argument", [](const INTERVAL& x) { (void)Cos(x * 1e10); }},
    {"ArcTan", [](const INTERVAL& x) { (void)ArcTan(x); }},
};

TEST_P(RoundingUnderCallerMode, EveryOperationRestoresTheCallersState) {
  volatile double lo = 0.3, hi = 0.7;
  for (const NamedOperation& op : kOperations) {
    op.run(INTERVAL(lo, hi));
    EXPECT_EQ(ControlBits(), caller_bits_) << op.name;
    EXPECT_EQ(std::fegetround(), GetParam().mode) << op.name;
  }
}

INSTANTIATE_TEST_SUITE_P(AllModes, RoundingUnderCallerMode, ::testing::ValuesIn(kCallerStates),
                         [](const auto& info) { return std::string(info.param.name); });

// Nested guards: the inner guard of each operation must see through an outer
// one, a nearest guard inside an upward one must really round to nearest, and
// once every guard is gone a mode the caller sets afresh must be noticed.
TEST(NestedGuards, EachLevelRoundsInItsOwnDirectionAndRestoresTheNextOut) {
  volatile double one = 1.0, tiny = kTiny;
  {
    rounding::RoundUpward up;
    EXPECT_EQ(one + tiny, 1.0 + kUlp1);
    const INTERVAL s = INTERVAL(one) - INTERVAL(tiny);
    EXPECT_EQ(s.inf, std::nextafter(1.0, 0.0));
    {
      rounding::RoundNearest nearest;
      EXPECT_EQ(one + tiny, 1.0);
      const INTERVAL t = INTERVAL(one) + INTERVAL(tiny);  // switches up and back
      EXPECT_EQ(t.sup, 1.0 + kUlp1);
      EXPECT_EQ(one + tiny, 1.0);
    }
    EXPECT_EQ(one + tiny, 1.0 + kUlp1);
  }
  EXPECT_EQ(one + tiny, 1.0);
  ASSERT_EQ(std::fesetround(FE_DOWNWARD), 0);
  const INTERVAL s = INTERVAL(one) + INTERVAL(tiny);
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(s.sup, 1.0 + kUlp1);
}

}  // namespace
