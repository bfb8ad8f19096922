// Sin, Cos and ArcTan against MPFR on random arguments biased toward the hard
// cases: end points next to multiples of pi/2, extrema inside, widths near and
// beyond a period, tiny and subnormal arguments, and magnitudes on both sides
// of the switch from the fast reduction to MPFR. The exact range is worked out
// independently here: values at the end points plus the extrema pi/2 + k pi
// (sine) or k pi (cosine) found with a high-precision pi.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "hard_operands.h"
#include "interval/interval.h"
#include "mpfr_reference.h"
#include "test_format.h"

namespace {

using reference::Real;
using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

constexpr int kCases = 2500;
constexpr int kPointsPerCase = 2;
constexpr int kReportedFailures = 5;
// Allowed distance of a bound beyond the exact range rounded outward. The
// reduced argument r is enclosed in an interval about an ulp wide, and an ulp
// of r counts as two ulps of the result when the result lies just below a
// power of two and r just above one; the series kernel takes r and r^2 as
// independent and rounds each Horner step outward, which adds about two more.
// The worst seen over 4 * 10^7 narrow arguments below 40 is 4 ulps (for
// example the cases of kHardCases); 5 leaves one ulp of margin.
constexpr int kTightUlps = 5;

// Precision that keeps the multiples of pi near x exact far below a double's
// spacing there.
mpfr_prec_t PrecisionFor(double a, double b) {
  int ea = 0, eb = 0;
  std::frexp(a, &ea);
  std::frexp(b, &eb);
  return reference::kBits + std::max({ea, eb, 0});
}

// Whether some point offset + k * 2 pi lies in [a, b].
bool ContainsPeriodicPoint(double a, double b, double offset_over_pi, mpfr_prec_t prec) {
  Real pi(prec), k(prec), point(prec);
  mpfr_const_pi(pi.get(), MPFR_RNDN);
  // k = ceil((a - offset) / (2 pi)), the first such point at or above a
  mpfr_mul_d(point.get(), pi.get(), offset_over_pi, MPFR_RNDN);
  mpfr_set_d(k.get(), a, MPFR_RNDN);
  mpfr_sub(k.get(), k.get(), point.get(), MPFR_RNDN);
  mpfr_div(k.get(), k.get(), pi.get(), MPFR_RNDN);
  mpfr_div_2ui(k.get(), k.get(), 1, MPFR_RNDN);
  mpfr_ceil(k.get(), k.get());
  // point = offset + 2 pi k
  mpfr_mul(k.get(), k.get(), pi.get(), MPFR_RNDN);
  mpfr_mul_2ui(k.get(), k.get(), 1, MPFR_RNDN);
  mpfr_add(point.get(), point.get(), k.get(), MPFR_RNDN);
  return mpfr_cmp_d(point.get(), b) <= 0;
}

struct Function {
  const char* name;
  INTERVAL (*enclosure)(INTERVAL);
  MpfrFunction exact;
  double max_over_pi, min_over_pi;  // where the maxima and minima sit, mod 2 pi
};

const Function kSin{"Sin", Sin, mpfr_sin, 0.5, -0.5};
const Function kCos{"Cos", Cos, mpfr_cos, 0.0, 1.0};

void PrintTo(const Function& f, std::ostream* os) { *os << f.name; }

Real Evaluate(MpfrFunction f, double x, mpfr_rnd_t rnd, mpfr_prec_t prec) {
  Real r(prec);
  f(r.get(), Real(x, prec).get(), rnd);
  return r;
}

// The exact range of f over [a, b], each end rounded outward to a double.
struct RoundedRange {
  double lo, hi;
};

RoundedRange ExactRange(const Function& f, const INTERVAL& x) {
  const mpfr_prec_t prec = PrecisionFor(x.inf, x.sup);
  RoundedRange r{std::min(Evaluate(f.exact, x.inf, MPFR_RNDD, prec).Down(),
                          Evaluate(f.exact, x.sup, MPFR_RNDD, prec).Down()),
                 std::max(Evaluate(f.exact, x.inf, MPFR_RNDU, prec).Up(),
                          Evaluate(f.exact, x.sup, MPFR_RNDU, prec).Up())};
  if (ContainsPeriodicPoint(x.inf, x.sup, f.max_over_pi, prec)) r.hi = 1.0;
  if (ContainsPeriodicPoint(x.inf, x.sup, f.min_over_pi, prec)) r.lo = -1.0;
  return r;
}

double UlpsDown(double v, int n) {
  for (int i = 0; i < n; ++i) v = std::nextafter(v, -HUGE_VAL);
  return v;
}
double UlpsUp(double v, int n) {
  for (int i = 0; i < n; ++i) v = std::nextafter(v, HUGE_VAL);
  return v;
}

// The double nearest to k pi/2.
double NearMultipleOfHalfPi(double k) {
  Real v(reference::kBits + 64);
  mpfr_const_pi(v.get(), MPFR_RNDN);
  mpfr_mul_d(v.get(), v.get(), k, MPFR_RNDN);
  mpfr_div_2ui(v.get(), v.get(), 1, MPFR_RNDN);
  return mpfr_get_d(v.get(), MPFR_RNDN);
}

// Arguments for Sin and Cos.
class TrigArguments {
 public:
  explicit TrigArguments(unsigned long seed) : gen_(seed) {}

  INTERVAL Next() {
    switch (gen_.Pick(10)) {
      case 0:  // narrow, the flow map's case
        return Around(gen_.Uniform(-40.0, 40.0), std::ldexp(1.0, -gen_.Pick(50)));
      case 1:  // a point, any magnitude class
        return INTERVAL(gen_.Real());
      case 2: {  // next to k pi/2: end points within a few ulps on either side
        const double c = NearMultipleOfHalfPi(SmallMultiple());
        return Pick2(UlpsDown(c, gen_.Pick(3)), UlpsUp(c, gen_.Pick(3)));
      }
      case 3:  // an extremum or zero strictly inside
        return Around(NearMultipleOfHalfPi(SmallMultiple()), gen_.Uniform(1e-12, 0.5));
      case 4:  // about a period wide
        return Width(gen_.Uniform(-20.0, 20.0), gen_.Uniform(3.0, 7.0));
      case 5:  // large magnitude, narrow or a point
        return Around(gen_.Sign() * std::ldexp(gen_.Uniform(1.0, 2.0), 20 + gen_.Pick(1000)),
                      gen_.Pick(2) ? 0.0 : std::ldexp(1.0, gen_.Pick(30)));
      case 6: {  // straddling or next to the fast-reduction limit 2^20
        const double limit = gen_.Sign() * std::ldexp(1.0, 20);
        return Pick2(UlpsDown(limit, gen_.Pick(3)), UlpsUp(limit, gen_.Pick(3)));
      }
      case 7:  // near a large multiple of pi/2 inside the fast range
        return INTERVAL(UlpsUp(NearMultipleOfHalfPi(gen_.Sign() * gen_.Pick(660000)), gen_.Pick(3)));
      case 8: {  // beyond 2^20 (the MPFR path), up to a few quadrants wide around an extremum or a zero
        const double c = NearMultipleOfHalfPi(std::round(gen_.Sign() * std::ldexp(gen_.Uniform(1.0, 2.0), 21 + gen_.Pick(28))));
        const double ulp = std::nextafter(std::fabs(c), HUGE_VAL) - std::fabs(c);
        return Around(c, gen_.Pick(3) == 0 ? ulp * (1 + gen_.Pick(4)) : gen_.Uniform(ulp, 4.0));
      }
      default:  // any interval of the general mix
        return gen_.Interval();
    }
  }

  HardOperands& gen() { return gen_; }

 private:
  double SmallMultiple() { return gen_.Sign() * gen_.Pick(200); }
  INTERVAL Around(double c, double w) { return INTERVAL(c - w * gen_.Uniform(0, 1), c + w * gen_.Uniform(0, 1)); }
  INTERVAL Width(double a, double w) { return INTERVAL(a, a + w); }
  INTERVAL Pick2(double a, double b) {
    switch (gen_.Pick(3)) {
      case 0:
        return INTERVAL(a);
      case 1:
        return INTERVAL(b);
      default:
        return INTERVAL(a, b);
    }
  }
  HardOperands gen_;
};

class TrigAgainstMpfr : public ::testing::TestWithParam<Function> {};

TEST_P(TrigAgainstMpfr, EnclosesTheExactRangeWithinAFewUlps) {
  const Function& f = GetParam();
  TrigArguments args(std::hash<std::string>{}(f.name));
  int failures = 0;
  for (int i = 0; i < kCases && failures < kReportedFailures; ++i) {
    const INTERVAL x = args.Next();
    const INTERVAL r = f.enclosure(x);
    const RoundedRange exact = ExactRange(f, x);
    std::string why;
    if (!(r.inf <= exact.lo && exact.hi <= r.sup)) why = "misses the exact range";
    if (why.empty() && !(UlpsDown(exact.lo, kTightUlps) <= r.inf && r.sup <= UlpsUp(exact.hi, kTightUlps)))
      why = "is not tight";
    for (int k = 0; k < kPointsPerCase && why.empty(); ++k) {
      const double p = args.gen().PointIn(x);
      const mpfr_prec_t prec = PrecisionFor(p, p);
      if (!(r.inf <= Evaluate(f.exact, p, MPFR_RNDD, prec).Down() && Evaluate(f.exact, p, MPFR_RNDU, prec).Up() <= r.sup))
        why = "misses the value at " + Hex(p);
    }
    if (!why.empty()) {
      ++failures;
      ADD_FAILURE() << f.name << Hex(x) << " = " << Hex(r) << " " << why << " [" << Hex(exact.lo) << ", "
                    << Hex(exact.hi) << "]";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Functions, TrigAgainstMpfr, ::testing::Values(kSin, kCos),
                         [](const auto& info) { return std::string(info.param.name); });

// Arguments found by wide random searches to give the widest bounds (4 ulps
// beyond the exact range, or 2 for the first), kept so that every run checks
// them.
struct HardCase {
  const Function* f;
  double a, b;
};

const HardCase kHardCases[] = {
    {&kSin, -3.7224717922416186, -3.7224717906605895}, {&kSin, 31.928419216963984, 31.928419216963992},
    {&kSin, -31.937769636334117, -31.937769636334117}, {&kCos, -13.614367643675035, -13.579184305634584},
    {&kCos, -29.338928255114368, -29.338928255114368}, {&kCos, -39.792763058421109, -39.792763053737296},
};

TEST(TrigHardCases, EncloseTheExactRangeWithinTheStatedUlps) {
  for (const HardCase& c : kHardCases) {
    const INTERVAL x(c.a, c.b);
    const INTERVAL r = c.f->enclosure(x);
    const RoundedRange exact = ExactRange(*c.f, x);
    EXPECT_TRUE(r.inf <= exact.lo && exact.hi <= r.sup) << c.f->name << Hex(x) << " = " << Hex(r);
    EXPECT_LE(UlpsDown(exact.lo, kTightUlps), r.inf) << c.f->name << Hex(x) << " = " << Hex(r);
    EXPECT_LE(r.sup, UlpsUp(exact.hi, kTightUlps)) << c.f->name << Hex(x) << " = " << Hex(r);
  }
}

// Unbounded or undefined arguments: the whole range [-1, 1] is the only safe
// answer.
TEST(TrigUnboundedArgument, GivesTheWholeRange) {
  const INTERVAL cases[] = {INTERVAL(-HUGE_VAL, 0.0), INTERVAL(1.0, HUGE_VAL), INTERVAL(-HUGE_VAL, HUGE_VAL),
                            INTERVAL::FromBounds(NAN, NAN)};
  for (const INTERVAL& x : cases) {
    for (INTERVAL (*f)(INTERVAL) : {Sin, Cos}) {
      const INTERVAL r = f(x);
      EXPECT_TRUE(r.inf == -1.0 && r.sup == 1.0) << Hex(x) << " gave " << Hex(r);
    }
  }
}

// arctan is increasing and MPFR rounds correctly, so each bound is the
// directed rounding of arctan at the matching end point.
TEST(ArcTanAgainstMpfr, BoundsAreTheDirectedRoundingsAtTheEndPoints) {
  HardOperands gen(7);
  for (int i = 0; i < kCases; ++i) {
    INTERVAL x = gen.Interval();
    if (i % 50 == 0) x = INTERVAL(-HUGE_VAL, gen.Real());
    if (i % 50 == 1) x = INTERVAL(gen.Real(), HUGE_VAL);
    const INTERVAL r = ArcTan(x);
    const double lo = Evaluate(mpfr_atan, x.inf, MPFR_RNDD, reference::kBits).Down();
    const double hi = Evaluate(mpfr_atan, x.sup, MPFR_RNDU, reference::kBits).Up();
    ASSERT_TRUE(r.inf == lo && r.sup == hi) << Hex(x) << " gave " << Hex(r);
    const double p = gen.PointIn(x);
    if (std::isfinite(p)) {
      ASSERT_LE(r.inf, Evaluate(mpfr_atan, p, MPFR_RNDD, reference::kBits).Down()) << Hex(x);
      ASSERT_GE(r.sup, Evaluate(mpfr_atan, p, MPFR_RNDU, reference::kBits).Up()) << Hex(x);
    }
  }
}

}  // namespace
