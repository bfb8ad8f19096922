// Decimal texts to intervals: every enclosure holds the exact rational the
// text spells (GMP) and is the tightest one; bad texts are refused.
#include "interval/decimal_enclosure.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The exact value of a well-formed decimal, built digit by digit with GMP.
class ExactValue {
 public:
  // Digits gather into one integer as if there were no point, and scale keeps the power of ten
  // still owed: "-2.5e-1" gives 25 with scale -2, so 25/100, then -1/4. The text must be well
  // formed, as nothing here checks it.
  explicit ExactValue(const std::string& text) {
    mpq_init(q_);
    mpz_t digits, power;
    mpz_init(digits);
    mpz_init(power);
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+') ++i;
    long scale = 0;
    bool after_point = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
      if (text[i] == '.') {
        after_point = true;
        continue;
      }
      mpz_mul_ui(digits, digits, 10);
      mpz_add_ui(digits, digits, static_cast<unsigned long>(text[i] - '0'));
      if (after_point) --scale;
    }
    if (i < text.size()) scale += std::stol(text.substr(i + 1));
    mpz_ui_pow_ui(power, 10, static_cast<unsigned long>(std::labs(scale)));
    mpq_set_z(q_, digits);
    mpq_t p;
    mpq_init(p);
    mpq_set_z(p, power);
    // GMP takes an unsigned exponent, so the power is built from |scale| and the sign chooses
    // between multiplying and dividing. Both leave q_ in lowest terms, which mpq_cmp relies on.
    if (scale >= 0) mpq_mul(q_, q_, p); else mpq_div(q_, q_, p);
    if (negative) mpq_neg(q_, q_);
    mpq_clear(p);
    mpz_clear(digits);
    mpz_clear(power);
  }
  ~ExactValue() { mpq_clear(q_); }
  // Sign of d - value.
  int CompareDouble(double d) const {
    mpq_t x;
    mpq_init(x);
    // This conversion does not round, so the comparison is exact; d must be finite.
    mpq_set_d(x, d);
    const int c = mpq_cmp(x, q_);
    mpq_clear(x);
    return c;
  }

 private:
  mpq_t q_;
};

void ExpectTightEnclosure(const std::string& text, const INTERVAL& x) {
  const ExactValue exact(text);
  EXPECT_LE(exact.CompareDouble(x.inf), 0) << "lower bound above " << text;
  EXPECT_GE(exact.CompareDouble(x.sup), 0) << "upper bound below " << text;
  // A point that passed both comparisons equals the value. A wider result must join two
  // neighbouring doubles, as for 1e-400, which lies between 0 and the smallest subnormal.
  if (x.inf == x.sup) return;
  EXPECT_EQ(std::nextafter(x.inf, INFINITY), x.sup) << "not the tightest enclosure of " << text;
  EXPECT_NE(exact.CompareDouble(x.inf), 0) << text << " is a double, yet the enclosure is wide";
}

TEST(DecimalEnclosure, HoldsTheExactValueTightly) {
  const char* texts[] = {"0.1",   "1",         "-0.099", "0.101",  "1e-5",        "2.5e3",   "0.5",    "-7",
                         "+3.25", "1E-320",    "4.9e-324", "1e-400", "1.7976931348623157e308", "123456789012345678901234567890",
                         "0.000", ".5",        "5.",     "1e+2",   "0.0999999999999999999999999", "1e-1000000"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::optional<INTERVAL> x = DecimalEnclosure(text);
    ASSERT_TRUE(x.has_value());
    ExpectTightEnclosure(text, *x);
  }
}

TEST(DecimalEnclosure, ExactDecimalsAndZeroArePoints) {
  struct Case {
    const char* text;
    double value;
  };
  for (const Case c : {Case{"1", 1.0}, Case{"0.5", 0.5}, Case{"-0", 0.0}, Case{"-2.5e-1", -0.25}, Case{"1e2", 100.0}}) {
    SCOPED_TRACE(c.text);
    const std::optional<INTERVAL> x = DecimalEnclosure(c.text);
    ASSERT_TRUE(x.has_value());
    EXPECT_EQ(x->inf, c.value);
    EXPECT_EQ(x->sup, c.value);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign of a zero bound needs its own check.
    if (c.value == 0.0) EXPECT_FALSE(std::signbit(x->inf) || std::signbit(x->sup)) << "zero keeps one sign";
  }
}

TEST(DecimalEnclosure, RefusesWhatIsNoFiniteDecimal) {
  // 2e400 and -1e309 are well formed but beyond the largest double, so no finite bounds hold them.
  // Forms that strtod accepts, such as 0x1p3, inf and a leading blank, must be refused as well.
  const char* texts[] = {"",     ".",    "-",    "e5",  "1e",   "1e+",  "abc", "0x1p3", "inf",  "nan",
                         "NaN",  " 1",   "1 ",   "1,5", "1.2.3", "+-1", "1e5.5", "2e400", "-1e309", "1e99999999",
                         "0.1f", "1:2"};
  for (const char* text : texts) EXPECT_FALSE(DecimalEnclosure(text).has_value()) << "'" << text << "'";
}

TEST(DecimalIntervalEnclosure, RangesReachFromTheLowerToTheUpperEnclosure) {
  const std::optional<INTERVAL> x = DecimalIntervalEnclosure("0.099:0.101");
  ASSERT_TRUE(x.has_value());
  EXPECT_EQ(x->inf, DecimalEnclosure("0.099")->inf);
  EXPECT_EQ(x->sup, DecimalEnclosure("0.101")->sup);
  // The lower bound is paired with the upper bound of its own text, so the check for a single
  // decimal can be reused.
  ExpectTightEnclosure("0.099", INTERVAL(x->inf, DecimalEnclosure("0.099")->sup));
  const std::optional<INTERVAL> point = DecimalIntervalEnclosure("0.1:0.1");
  ASSERT_TRUE(point.has_value());
  EXPECT_EQ(point->inf, DecimalEnclosure("0.1")->inf);
  EXPECT_EQ(point->sup, DecimalEnclosure("0.1")->sup);
  const std::optional<INTERVAL> single = DecimalIntervalEnclosure("-1e-3");
  ASSERT_TRUE(single.has_value());
  EXPECT_EQ(single->sup, DecimalEnclosure("-1e-3")->sup);
  EXPECT_TRUE(DecimalIntervalEnclosure("-0.5:-0.25").has_value());
  // The ends differ only far beyond double precision, yet they are in order and must be accepted.
  EXPECT_TRUE(DecimalIntervalEnclosure("0.1:0.10000000000000000000001").has_value());
}

TEST(DecimalIntervalEnclosure, RefusesReversedAndMalformedRanges) {
  // In the second text both ends lie between the same two doubles, so only comparing the decimals
  // themselves shows the reversal. 1e400:2e400 is in order, but neither end has finite bounds.
  const char* texts[] = {"0.2:0.1", "0.10000000000000000001:0.1", "1:-1", "-0.25:-0.5", "1:", ":1", ":",
                         "1:2:3", "1::2", "0:inf", "nan:1", "0.1 :0.2", "1e400:2e400"};
  for (const char* text : texts) EXPECT_FALSE(DecimalIntervalEnclosure(text).has_value()) << "'" << text << "'";
}

}  // namespace
