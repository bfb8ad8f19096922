// Parameter bounds as text: a decimal the user wrote prints as written, every
// printed bound lies on its side of its double and within one unit in the
// last place of it (checked with exact rationals, independently of the
// decimal reader the code uses), and a box of one double prints exactly.
#include "proof/parameter_text.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "interval/decimal_enclosure.h"

namespace {

// The exact value of a decimal "[-]D[.D][e[-]N]" as a rational.
class Exact {
 public:
  explicit Exact(const std::string& decimal) {
    mpq_init(q_);
    std::string digits;
    long exponent = 0;
    std::size_t k = 0;
    const bool negative = decimal[0] == '-';
    if (negative) ++k;
    bool after_point = false;
    for (; k < decimal.size() && decimal[k] != 'e'; ++k) {
      if (decimal[k] == '.') {
        after_point = true;
        continue;
      }
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(decimal[k]))) << decimal;
      digits += decimal[k];
      if (after_point) --exponent;
    }
    if (k < decimal.size()) exponent += std::stol(decimal.substr(k + 1));
    mpz_t ten_power;
    mpz_init(ten_power);
    mpz_ui_pow_ui(ten_power, 10, static_cast<unsigned long>(std::labs(exponent)));
    mpz_set_str(mpq_numref(q_), digits.c_str(), 10);
    if (negative) mpz_neg(mpq_numref(q_), mpq_numref(q_));
    if (exponent >= 0) {
      mpz_mul(mpq_numref(q_), mpq_numref(q_), ten_power);
    } else {
      mpz_set(mpq_denref(q_), ten_power);
    }
    mpq_canonicalize(q_);
    mpz_clear(ten_power);
  }
  explicit Exact(double x) {
    mpq_init(q_);
    mpq_set_d(q_, x);
  }
  ~Exact() { mpq_clear(q_); }
  Exact(const Exact&) = delete;
  Exact& operator=(const Exact&) = delete;

  int Compare(const Exact& other) const { return mpq_cmp(q_, other.q_); }

 private:
  mpq_t q_;
};

constexpr double kInf = std::numeric_limits<double>::infinity();

// x <= d < next double above x.
void ExpectAbove(double x) {
  const std::string d = DecimalAbove(x);
  EXPECT_GE(Exact(d).Compare(Exact(x)), 0) << d << " is below " << std::hexfloat << x;
  EXPECT_LT(Exact(d).Compare(Exact(std::nextafter(x, kInf))), 0) << d << " is a unit or more above " << std::hexfloat << x;
}

// next double below x < d <= x.
void ExpectBelow(double x) {
  const std::string d = DecimalBelow(x);
  EXPECT_LE(Exact(d).Compare(Exact(x)), 0) << d << " is above " << std::hexfloat << x;
  EXPECT_GT(Exact(d).Compare(Exact(std::nextafter(x, -kInf))), 0) << d << " is a unit or more below " << std::hexfloat << x;
}

INTERVAL Enclosure(const char* text) { return *DecimalIntervalEnclosure(text); }

TEST(ParameterText, DecimalsTheUserWrotePrintAsWritten) {
  const struct {
    const char* written;
    const char* inner;
  } cases[] = {
      {"0.099:0.101", "[0.099, 0.101]"},   // 0.099's lower double is below its nearest
      {"0.99:1.01", "[0.99, 1.01]"},       // 0.99's nearest double is below 0.99
      {"0.0999:0.1001", "[0.0999, 0.1001]"},
      {"0.08:0.12", "[0.08, 0.12]"},
      {"1", "[1, 1]"},                     // a double: one point, printed exactly
      {"-0.5:2.5e-7", "[-0.5, 2.5e-07]"},
      {"0.1", "[0.1, 0.1]"},               // adjacent doubles around 1/10
      {"123456.789:1e22", "[123456.789, 1e+22]"},
  };
  for (const auto& c : cases) {
    const INTERVAL x = Enclosure(c.written);
    EXPECT_EQ(InnerIntervalText(x.inf, x.sup), c.inner) << c.written;
  }
}

TEST(ParameterText, TheParameterBoxNamesBothParametersInward) {
  const PendulumParameters p{Enclosure("0.099:0.101"), Enclosure("0.99:1.01")};
  EXPECT_EQ(ParameterBoxText(p), " c in [0.099, 0.101], A in [0.99, 1.01]");
}

TEST(ParameterText, EveryBoundIsOnItsSideWithinOneUnit) {
  std::vector<double> values = {0.0,     1.0,     0.5,     0.1,         -0.1,   0.099,  1.01,  1e-7, 3.0e300,
                                -2.5e-8, 1024.0,  0x1p-1070, 0x1.fffffffffffffp+1023, 1.0 / 3.0, 0x1p-1022};
  for (const double v : std::vector<double>(values)) {
    values.push_back(std::nextafter(v, kInf));
    values.push_back(std::nextafter(v, -kInf));
  }
  std::mt19937_64 random(20270102);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int k = 0; k < 2000; ++k) values.push_back(std::ldexp(mantissa(random), exponent(random)));
  for (const double x : values) {
    if (!std::isfinite(x)) continue;
    if (std::fabs(x) == std::numeric_limits<double>::max()) {
      ExpectBelow(x);  // no double above it: only the side below is bounded
      continue;
    }
    ExpectAbove(x);
    ExpectBelow(x);
  }
}

TEST(ParameterText, OneDoublePrintsAsItsExactValue) {
  // Inward, the shortest decimals of [x, x] would cross: 0.1000..01 above
  // and 0.1 below. The exact value is the only sound text.
  const double x = 0.1;
  EXPECT_EQ(InnerIntervalText(x, x),
            "[0.1000000000000000055511151231257827021181583404541015625, "
            "0.1000000000000000055511151231257827021181583404541015625]");
  EXPECT_EQ(Exact("0.1000000000000000055511151231257827021181583404541015625").Compare(Exact(x)), 0);
}

TEST(ParameterText, OuterIntervalsHoldTheDoubles) {
  const INTERVAL x = Enclosure("0.099:0.101");
  const std::string text = OuterIntervalText(x.inf, x.sup);
  // Both doubles of the enclosure lie just outside 0.099 and 0.101, so read
  // outward neither decimal is short.
  EXPECT_EQ(text, "[0.09899999999999999, 0.10100000000000001]");
  EXPECT_EQ(OuterIntervalText(0.25, 0.5), "[0.25, 0.5]");
}

}  // namespace
