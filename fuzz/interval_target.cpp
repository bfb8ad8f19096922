// Differential fuzzing of the interval layer against MPFR. One input is one
// operation (+ - * / Sqr Sin Cos ArcTan, negation) on operands built from the bytes, run
// under a rounding mode the input picks for the caller. The result must hold
// the exact value at every end point and every interior extremum, enclosed
// by MPFR at 256 bits, rounded outward (1300 bits where an extremum of sin or cos is located), and
// the caller's rounding mode must come back unchanged. The operations that
// round once (+ - * / Sqr ArcTan) or not at all (negation) must in addition give the directed
// roundings of the exact extremes, nothing wider. Any departure aborts.
#include <mpfr.h>
#include <xmmintrin.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "interval/interval.h"

namespace {

constexpr mpfr_prec_t kBits = 256;
// Enough to place n pi/2 against any double: |x| < 2^1024 and no double lies
// closer than 2^-70 to a multiple of pi/2 other than 0.
constexpr mpfr_prec_t kReductionBits = 1300;

// An MPFR number that cleans up after itself.
struct Big {
  explicit Big(mpfr_prec_t bits = kBits) { mpfr_init2(v, bits); }
  Big(double x, mpfr_prec_t bits) {
    mpfr_init2(v, bits);
    mpfr_set_d(v, x, MPFR_RNDN);  // exact
  }
  Big(const Big&) = delete;
  Big& operator=(const Big&) = delete;
  ~Big() { mpfr_clear(v); }
  mpfr_t v;
};

[[noreturn]] void Fail(const char* what, const INTERVAL& x, const INTERVAL& y, const INTERVAL& r) {
  std::fprintf(stderr, "interval fuzz: %s\n  x = [%a, %a]\n  y = [%a, %a]\n  result = [%a, %a]\n", what, x.inf,
               x.sup, y.inf, y.sup, r.inf, r.sup);
  std::abort();
}

// Reads the input front to back; past its end every byte is 0.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint64_t Word() {
    uint64_t w = 0;
    for (int i = 0; i < 8; ++i) w = (w << 8) | Byte();
    return w;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

double StepUlps(double x, int steps) {
  const double toward = steps > 0 ? HUGE_VAL : -HUGE_VAL;
  for (int i = 0; i < std::abs(steps); ++i) x = std::nextafter(x, toward);
  return x;
}

// One double, of a shape the first byte picks: any bit pattern, a scaled
// integer, a neighbour of a multiple of pi/2, a neighbour of a special value,
// or a neighbour of the previous bound (thin and point intervals).
double ReadDouble(Bytes& in, double previous) {
  const uint8_t shape = in.Byte();
  const uint64_t w = in.Word();
  const int small_steps = static_cast<int8_t>(w >> 56) / 4;  // -32 .. 31 ulps
  switch (shape % 5) {
    case 0: {
      double x;
      std::memcpy(&x, &w, sizeof x);
      return x;
    }
    case 1:
      return std::ldexp(static_cast<double>(static_cast<int32_t>(w)), static_cast<int16_t>(w >> 32) % 1100);
    case 2: {
      const double k = std::ldexp(static_cast<double>(static_cast<int32_t>(w)), (w >> 32) & 63);
      return StepUlps(k * 1.5707963267948966, small_steps);
    }
    case 3: {
      static const double kSpecial[] = {0.0,      -0.0,     4.9e-324, DBL_MIN, DBL_MAX, HUGE_VAL, -HUGE_VAL,
                                        NAN,      1.0,      -1.0,     0.5,     1e300,   1e-300,   3.0,
                                        0x1p+30,  0x1p+52,  0x1p+62,  0x1p+63, 1e22,    6.28,     -2.0};
      return StepUlps(kSpecial[w % (sizeof kSpecial / sizeof kSpecial[0])], small_steps);
    }
    default:
      return StepUlps(previous, static_cast<int>(w % 129) - 64);
  }
}

// An interval with at least one real point, or a NaN bound; false when the
// bounds describe no real number (a lower bound +inf or an upper bound -inf).
bool ReadInterval(Bytes& in, INTERVAL* x) {
  const double a = ReadDouble(in, 0.0);
  const double b = ReadDouble(in, a);
  if (std::isnan(a) || std::isnan(b)) {
    *x = INTERVAL::FromBounds(a, b);
    return true;
  }
  *x = INTERVAL::FromBounds(std::fmin(a, b), std::fmax(a, b));
  return x->inf != HUGE_VAL && x->sup != -HUGE_VAL;
}

bool HasNan(const INTERVAL& x) { return std::isnan(x.inf) || std::isnan(x.sup); }

// The extremes of a result at kBits, each rounded away from the result's
// inside: lo is a lower bound of the exact minimum rounded down, hi of the
// exact maximum rounded up. Rounding again to double in the same direction
// gives the directed rounding of the exact value, as the double grid is part
// of the grid at kBits. Infinite where unbounded.
struct ExactRange {
  Big lo, hi;
  bool any = false;
  void Take(const Big& down, const Big& up) {
    if (!any || mpfr_less_p(down.v, lo.v)) mpfr_set(lo.v, down.v, MPFR_RNDN);
    if (!any || mpfr_greater_p(up.v, hi.v)) mpfr_set(hi.v, up.v, MPFR_RNDN);
    any = true;
  }
};

using MpfrBinary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
using MpfrUnary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// a op b rounded both ways. An infinite bound stands for an unbounded end,
// so 0 times it is 0.
void TakeBinary(ExactRange& range, MpfrBinary op, double a, double b) {
  Big down, up;
  if (op == mpfr_mul && (a == 0.0 || b == 0.0)) {
    mpfr_set_zero(down.v, 1);
    mpfr_set_zero(up.v, 1);
  } else {
    const Big x(a, kBits), y(b, kBits);
    op(down.v, x.v, y.v, MPFR_RNDD);
    op(up.v, x.v, y.v, MPFR_RNDU);
  }
  range.Take(down, up);
}

void TakeUnary(ExactRange& range, MpfrUnary f, double a) {
  Big down, up;
  const Big x(a, kBits);
  f(down.v, x.v, MPFR_RNDD);
  f(up.v, x.v, MPFR_RNDU);
  range.Take(down, up);
}

// The result must hold the exact range; `tight`: its bounds must be the
// directed roundings of the exact extremes.
void CheckRange(const ExactRange& range, bool tight, const INTERVAL& x, const INTERVAL& y, const INTERVAL& r) {
  const double lo_down = mpfr_get_d(range.lo.v, MPFR_RNDD), hi_up = mpfr_get_d(range.hi.v, MPFR_RNDU);
  if (!(r.inf <= lo_down)) Fail("lower bound above the exact minimum", x, y, r);
  if (!(hi_up <= r.sup)) Fail("upper bound below the exact maximum", x, y, r);
  if (tight && (r.inf != lo_down || r.sup != hi_up)) Fail("wider than one outward rounding", x, y, r);
}

// Whether some off + 2 k pi lies in [a, b].
bool HoldsPhase(const INTERVAL& x, double off_over_pi) {
  if (std::isinf(x.inf) || std::isinf(x.sup)) return true;
  Big pi(kReductionBits), t(kReductionBits), point(kReductionBits), off(kReductionBits);
  mpfr_const_pi(pi.v, MPFR_RNDN);
  mpfr_mul_d(off.v, pi.v, off_over_pi, MPFR_RNDN);
  mpfr_sub(t.v, Big(x.inf, kReductionBits).v, off.v, MPFR_RNDN);
  mpfr_div(t.v, t.v, pi.v, MPFR_RNDN);
  mpfr_div_2ui(t.v, t.v, 1, MPFR_RNDN);
  mpfr_ceil(t.v, t.v);  // the first k with off + 2 k pi >= a (up to 2^-270)
  mpfr_mul(point.v, t.v, pi.v, MPFR_RNDN);
  mpfr_mul_2ui(point.v, point.v, 1, MPFR_RNDN);
  mpfr_add(point.v, point.v, off.v, MPFR_RNDN);
  return mpfr_cmp_d(point.v, x.sup) <= 0;
}

// sin or cos (phase_of_max / phase_of_min: where the extrema sit, in units of pi).
void CheckPeriodic(MpfrUnary f, double phase_of_max, double phase_of_min, const INTERVAL& x, const INTERVAL& r) {
  const INTERVAL none;
  if (HasNan(x)) {
    if (!(r.inf <= -1.0 && 1.0 <= r.sup)) Fail("a NaN bound must give [-1, 1]", x, none, r);
    return;
  }
  if (!(-1.0 <= r.inf && r.sup <= 1.0)) Fail("outside [-1, 1]", x, none, r);
  ExactRange range;
  for (double e : {x.inf, x.sup}) {
    if (!std::isinf(e)) TakeUnary(range, f, e);
  }
  if (range.any) CheckRange(range, false, x, none, r);
  if (HoldsPhase(x, phase_of_max) && r.sup != 1.0) Fail("a maximum inside, upper bound below 1", x, none, r);
  if (HoldsPhase(x, phase_of_min) && r.inf != -1.0) Fail("a minimum inside, lower bound above -1", x, none, r);
}

enum Operation { kAdd, kSub, kMul, kMulReal, kDivReal, kSqr, kSin, kCos, kArcTan, kNegate, kOperations };

// The rounding state the caller leaves the processor in: any direction,
// with or without flush-to-zero and denormals-are-zero.
unsigned CallerControlWord(uint8_t b) {
  const unsigned direction = (b & 3u) << 13;
  const unsigned ftz = (b & 4u) ? 0x8000u : 0u, daz = (b & 8u) ? 0x0040u : 0u;
  return (_mm_getcsr() & ~0xE040u) | direction | ftz | daz;
}

INTERVAL Run(Operation op, const INTERVAL& x, const INTERVAL& y) {
  switch (op) {
    case kAdd: return x + y;
    case kSub: return x - y;
    case kMul: return x * y;
    case kMulReal: return x * y.inf;
    case kDivReal: return x / y.inf;
    case kSqr: return Sqr(x);
    case kSin: return Sin(x);
    case kCos: return Cos(x);
    case kArcTan: return ArcTan(x);
    default: return -x;
  }
}

void Check(Operation op, const INTERVAL& x, const INTERVAL& y, const INTERVAL& r) {
  const bool nan_in = HasNan(x) || HasNan(y);
  ExactRange range;
  switch (op) {
    case kAdd:
    case kSub:
      if (nan_in) {
        if (!HasNan(r)) Fail("a NaN bound must stay in a sum or difference", x, y, r);
        return;
      }
      TakeBinary(range, op == kAdd ? mpfr_add : mpfr_sub, x.inf, op == kAdd ? y.inf : y.sup);
      TakeBinary(range, op == kAdd ? mpfr_add : mpfr_sub, x.sup, op == kAdd ? y.sup : y.inf);
      return CheckRange(range, true, x, y, r);
    case kMul:
    case kMulReal:
      if (nan_in) {
        if (!(std::isnan(r.inf) && std::isnan(r.sup))) Fail("a NaN bound must give [NaN, NaN]", x, y, r);
        return;
      }
      for (double a : {x.inf, x.sup})
        for (double b : {y.inf, y.sup}) TakeBinary(range, mpfr_mul, a, b);
      return CheckRange(range, true, x, y, r);
    case kDivReal:
      for (double a : {x.inf, x.sup}) TakeBinary(range, mpfr_div, a, y.inf);
      return CheckRange(range, true, x, y, r);
    case kSqr:
      if (nan_in) {
        if (!(std::isnan(r.inf) && std::isnan(r.sup))) Fail("a NaN bound must give [NaN, NaN]", x, y, r);
        return;
      }
      for (double a : {x.inf, x.sup}) TakeBinary(range, mpfr_mul, a, a);
      if (x.inf <= 0.0 && 0.0 <= x.sup) TakeBinary(range, mpfr_mul, 0.0, 0.0);  // the interior minimum
      return CheckRange(range, true, x, y, r);
    case kSin:
      return CheckPeriodic(mpfr_sin, 0.5, -0.5, x, r);
    case kCos:
      return CheckPeriodic(mpfr_cos, 0.0, 1.0, x, r);
    case kArcTan:
      for (double a : {x.inf, x.sup}) TakeUnary(range, mpfr_atan, a);
      return CheckRange(range, true, x, y, r);
    default:
      if (nan_in) {
        if (!HasNan(r)) Fail("a NaN bound must stay in a negation", x, y, r);
        return;
      }
      for (double a : {x.inf, x.sup}) TakeUnary(range, mpfr_neg, a);
      return CheckRange(range, true, x, y, r);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  const Operation op = static_cast<Operation>(in.Byte() % kOperations);
  const unsigned caller = CallerControlWord(in.Byte());
  INTERVAL x, y;
  if (!ReadInterval(in, &x)) return 0;
  if (op == kMulReal || op == kDivReal) {
    const double r = ReadDouble(in, x.sup);
    y = INTERVAL::FromBounds(r, r);
    // Division is defined for a real divisor other than 0.
    if (op == kDivReal && !(std::isfinite(r) && r != 0.0)) return 0;
    if (op == kDivReal && HasNan(x)) return 0;
  } else if (op <= kMul) {
    if (!ReadInterval(in, &y)) return 0;
  }
  if (op == kArcTan && HasNan(x)) return 0;  // no result is defined for NaN

  const unsigned saved = _mm_getcsr();
  _mm_setcsr(caller);
  INTERVAL r = Run(op, x, y);
  rounding::fence(r.inf);
  rounding::fence(r.sup);
  const unsigned after = _mm_getcsr();
  _mm_setcsr(saved);
  // Only the sticky exception flags (bits 0-5) may differ.
  if ((after & ~0x3Fu) != (caller & ~0x3Fu)) Fail("the caller's rounding state was not restored", x, y, r);
  Check(op, x, y, r);
  return 0;
}
