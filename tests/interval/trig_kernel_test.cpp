// The building blocks of the fast sine/cosine against MPFR, one promise at a
// time: the reduced argument encloses x - n pi/2, z = r^2 encloses the squares,
// and the series kernel encloses its polynomial with the remainder term for
// every theta in [0, 1]. The real Taylor coefficients make the remainder and
// several roundings far smaller than an ulp of sin or cos, so the kernel is
// also run on made-up coefficient tables in which every term shows.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "hard_operands.h"
#include "interval/trig_kernel.h"
#include "mpfr_reference.h"
#include "test_format.h"

namespace {

using reference::Real;
constexpr mpfr_prec_t kPrecision = 512;

// x - n pi/2 at kPrecision bits; |x| <= 2^20 keeps the error near 2^-490.
Real ExactReduced(double x, int n) {
  Real pi(kPrecision), v(x, kPrecision);
  mpfr_const_pi(pi.get(), MPFR_RNDN);
  mpfr_mul_si(pi.get(), pi.get(), n, MPFR_RNDN);
  mpfr_div_2ui(pi.get(), pi.get(), 1, MPFR_RNDN);
  mpfr_sub(v.get(), v.get(), pi.get(), MPFR_RNDN);
  return v;
}

bool Holds(const INTERVAL& r, const Real& v) {
  return mpfr_cmp_d(v.get(), r.inf) >= 0 && mpfr_cmp_d(v.get(), r.sup) <= 0;
}

// The double nearest k pi/2.
double NearHalfPiMultiple(long k) {
  Real v(kPrecision);
  mpfr_const_pi(v.get(), MPFR_RNDN);
  mpfr_mul_si(v.get(), v.get(), k, MPFR_RNDN);
  mpfr_div_2ui(v.get(), v.get(), 1, MPFR_RNDN);
  return mpfr_get_d(v.get(), MPFR_RNDN);
}

TEST(KernelReduce, EnclosesTheExactReducedArgument) {
  HardOperands gen(2718);
  for (int i = 0; i < 20000; ++i) {
    double x;
    switch (i % 3) {
      case 0:  // any magnitude of the fast range
        x = gen.Sign() * std::ldexp(gen.Uniform(1.0, 2.0), gen.Pick(71) - 50);
        break;
      case 1:  // within a few ulps of a multiple of pi/2
        x = gen.StepsFrom(NearHalfPiMultiple(gen.Sign() * gen.Pick(660000)), gen.Pick(4));
        break;
      default:  // mid-quadrant, where r is largest
        x = NearHalfPiMultiple(gen.Sign() * gen.Pick(660000)) + gen.Uniform(-0.78, 0.78);
    }
    if (std::fabs(x) > trig::kFastLimit) continue;
    rounding::RoundUpward up;
    const trig::Reduced red = trig::Reduce(x);
    ASSERT_TRUE(Holds(red.r, ExactReduced(x, red.n))) << Hex(x) << " n " << red.n << " r " << Hex(red.r);
    ASSERT_LE(red.r.inf, red.r.sup) << Hex(x);
    ASSERT_TRUE(-trig::kReducedLimit <= red.r.inf && red.r.sup <= trig::kReducedLimit) << Hex(x);
  }
}

TEST(KernelSquare, EnclosesEverySquare) {
  HardOperands gen(1414);
  for (int i = 0; i < 20000; ++i) {
    const double a = gen.Uniform(-0.8, 0.8) * std::ldexp(1.0, -gen.Pick(30));
    const double b = gen.Pick(4) == 0 ? a : gen.Uniform(-0.8, 0.8);
    const INTERVAL r(a, b);
    double zl, zh;
    {
      rounding::RoundUpward up;
      trig::Square(r, zl, zh);
    }
    const double g = (r.inf <= 0.0 && r.sup >= 0.0) ? 0.0 : std::min(std::fabs(r.inf), std::fabs(r.sup));
    const double G = std::max(std::fabs(r.inf), std::fabs(r.sup));
    ASSERT_LE(zl, reference::Apply(mpfr_mul, g, g, MPFR_RNDD).Down()) << Hex(r);
    ASSERT_GE(zh, reference::Apply(mpfr_mul, G, G, MPFR_RNDU).Up()) << Hex(r);
  }
}

// ------------------------------------------------------- the series kernel

using Table = std::vector<trig::Coefficient>;

// P(z) = sum_{k<9} (-1)^k c_k z^k - theta c_9 z^9 with each c_k chosen in its
// enclosure (at an end, by the bits of `ends`).
Real ExactSeries(const Table& c, double z, double theta, unsigned ends) {
  Real sum(kPrecision), power(1.0, kPrecision), term(kPrecision), zz(z, kPrecision);
  mpfr_set_zero(sum.get(), 1);
  for (int k = 0; k <= trig::kTerms; ++k) {
    const double ck = (ends >> k) & 1 ? c[k].hi : c[k].lo;
    mpfr_mul_d(term.get(), power.get(), ck, MPFR_RNDN);
    if (k == trig::kTerms) mpfr_mul_d(term.get(), term.get(), theta, MPFR_RNDN);
    if (k % 2 == 1 || k == trig::kTerms) {
      mpfr_sub(sum.get(), sum.get(), term.get(), MPFR_RNDN);
    } else {
      mpfr_add(sum.get(), sum.get(), term.get(), MPFR_RNDN);
    }
    mpfr_mul(power.get(), power.get(), zz.get(), MPFR_RNDN);
  }
  return sum;
}

// Only coefficient j is 1.
Table SingleTerm(int j) {
  Table t(trig::kTerms + 1, {0.0, 0.0});
  t[j] = {1.0, 1.0};
  return t;
}

struct SeriesTable {
  std::string name;
  Table c;
  double zmax;
};

void PrintTo(const SeriesTable& t, std::ostream* os) { *os << t.name; }

std::vector<SeriesTable> SeriesTables() {
  std::vector<SeriesTable> tables;
  for (int j = 0; j <= trig::kTerms; ++j) tables.push_back({"only c" + std::to_string(j), SingleTerm(j), 0.95});
  Table wide;
  for (int k = 0; k <= trig::kTerms; ++k) wide.push_back({1.0 - std::ldexp(1.0, -8 - k), 1.0 + std::ldexp(1.0, -9 - k)});
  tables.push_back({"all about 1, coefficients of some width", wide, 0.95});
  tables.push_back({"sine coefficients", Table(trig::kSinCoefficients, trig::kSinCoefficients + trig::kTerms + 1), 0.64});
  tables.push_back({"cosine coefficients", Table(trig::kCosCoefficients, trig::kCosCoefficients + trig::kTerms + 1), 0.64});
  return tables;
}

class SeriesKernel : public ::testing::TestWithParam<SeriesTable> {};

// z ranges with inexact squares and products; every P(z) of the range, for
// theta 0 and 1 (P is linear in theta) and the coefficients at their ends,
// must lie in the result.
TEST_P(SeriesKernel, EnclosesThePolynomialWithItsRemainder) {
  const SeriesTable& t = GetParam();
  HardOperands gen(std::hash<std::string>{}(t.name));
  for (int i = 0; i < 400; ++i) {
    const double a = gen.Uniform(0.0, t.zmax), b = gen.Pick(3) == 0 ? a : gen.Uniform(0.0, t.zmax);
    const double zl = std::min(a, b), zh = std::max(a, b);
    INTERVAL r;
    {
      rounding::RoundUpward up;
      r = trig::AlternatingSeries(t.c.data(), zl, zh);
    }
    for (int s = 0; s < 4; ++s) {
      const double z = s == 0 ? zl : s == 1 ? zh : gen.Uniform(zl, zh);
      for (double theta : {0.0, 1.0}) {
        for (unsigned ends : {0u, ~0u, static_cast<unsigned>(gen.Pick(1024))}) {
          const Real p = ExactSeries(t.c, z, theta, ends);
          ASSERT_TRUE(Holds(r, p)) << t.name << ": z in [" << Hex(zl) << ", " << Hex(zh) << "], z = " << Hex(z)
                                   << ", theta " << theta << ": " << Hex(r) << " misses " << mpfr_get_d(p.get(), MPFR_RNDN);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, SeriesKernel, ::testing::ValuesIn(SeriesTables()),
                         [](const auto& info) { return "table" + std::to_string(info.index); });

}  // namespace
