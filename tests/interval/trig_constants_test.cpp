// The hard-coded constants of the fast sine/cosine against 512-bit values: a
// wrong digit in any of them would make the bounds unsound without any other
// test necessarily noticing.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "interval/trig_constants.h"
#include "mpfr_reference.h"
#include "test_format.h"

namespace {

using reference::Real;
constexpr mpfr_prec_t kPrecision = 512;

int SignificantBits(double v) {
  int bits = 53;
  double m = std::ldexp(std::frexp(v, &bits), 53);  // integer mantissa
  bits = 53;
  while (std::fmod(m, 2.0) == 0.0) {
    m /= 2.0;
    --bits;
  }
  return bits;
}

TEST(TrigConstants, HalfPiPiecesMultiplyExactlyAndBracketHalfPi) {
  // n * piece is exact when the bits of n (at most 20 below kFastLimit) and of
  // the piece fit in 53.
  EXPECT_LE(SignificantBits(trig::kHalfPi1), 33);
  EXPECT_LE(SignificantBits(trig::kHalfPi2), 33);
  const double max_quadrant = trig::kFastLimit * trig::kTwoOverPi + 1.0;
  EXPECT_LT(max_quadrant, std::ldexp(1.0, 20));

  Real half_pi(kPrecision), lo(kPrecision), hi(kPrecision);
  mpfr_const_pi(half_pi.get(), MPFR_RNDN);
  mpfr_div_2ui(half_pi.get(), half_pi.get(), 1, MPFR_RNDN);
  // kHalfPi1 + kHalfPi2 + tail is exact at 512 bits
  mpfr_set_d(lo.get(), trig::kHalfPi1, MPFR_RNDN);
  mpfr_add_d(lo.get(), lo.get(), trig::kHalfPi2, MPFR_RNDN);
  mpfr_set(hi.get(), lo.get(), MPFR_RNDN);
  mpfr_add_d(lo.get(), lo.get(), trig::kHalfPiTailLo, MPFR_RNDN);
  mpfr_add_d(hi.get(), hi.get(), trig::kHalfPiTailHi, MPFR_RNDN);
  EXPECT_TRUE(mpfr_lessequal_p(lo.get(), half_pi.get()));
  EXPECT_TRUE(mpfr_lessequal_p(half_pi.get(), hi.get()));
  EXPECT_EQ(std::nextafter(trig::kHalfPiTailLo, 1.0), trig::kHalfPiTailHi) << "tail enclosure is not one ulp wide";

  Real two_over_pi(kPrecision);
  mpfr_ui_div(two_over_pi.get(), 1, half_pi.get(), MPFR_RNDN);
  EXPECT_NEAR(trig::kTwoOverPi, mpfr_get_d(two_over_pi.get(), MPFR_RNDN), 1e-16);
}

struct SeriesCase {
  const char* name;
  const trig::Coefficient* table;
  int first_factorial;  // table[k] encloses 1 / (first_factorial + 2k)!
};

void PrintTo(const SeriesCase& c, std::ostream* os) { *os << c.name; }

class TaylorCoefficients : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(TaylorCoefficients, EachEntryIsTheTightestEnclosureOfItsFactorialReciprocal) {
  const SeriesCase& c = GetParam();
  for (int k = 0; k <= trig::kTerms; ++k) {
    Real exact(kPrecision);
    mpfr_fac_ui(exact.get(), c.first_factorial + 2 * k, MPFR_RNDN);  // exact: fits in 512 bits
    mpfr_ui_div(exact.get(), 1, exact.get(), MPFR_RNDN);
    const double lo = mpfr_get_d(exact.get(), MPFR_RNDD), hi = mpfr_get_d(exact.get(), MPFR_RNDU);
    EXPECT_EQ(c.table[k].lo, lo) << c.name << " entry " << k << ": " << Hex(c.table[k].lo);
    EXPECT_EQ(c.table[k].hi, hi) << c.name << " entry " << k << ": " << Hex(c.table[k].hi);
  }
}

INSTANTIATE_TEST_SUITE_P(Series, TaylorCoefficients,
                         ::testing::Values(SeriesCase{"sine", trig::kSinCoefficients, 1},
                                           SeriesCase{"cosine", trig::kCosCoefficients, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
