#include "check/two_pi.h"

#include <mpfr.h>

namespace check {

namespace {

// 2*pi rounded down and up at 256 bits: MPFR's constant pi is correctly
// rounded in the requested direction, and doubling is exact.
Rational TwoPiRounded(mpfr_rnd_t direction) {
  mpfr_t pi;
  mpfr_init2(pi, 256);
  mpfr_const_pi(pi, direction);
  mpfr_mul_2ui(pi, pi, 1, MPFR_RNDN);
  Rational q;
  mpfr_get_q(q.get_mpq_t(), pi);
  mpfr_clear(pi);
  mpfr_free_cache();
  return q;
}

TwoPiBounds MakeTwoPi() { return TwoPiBounds{TwoPiRounded(MPFR_RNDD), TwoPiRounded(MPFR_RNDU)}; }

}  // namespace

const TwoPiBounds& TwoPi() {
  static const TwoPiBounds bounds = MakeTwoPi();
  return bounds;
}

ExactBox MovedByTurns(const ExactBox& box, int turns) {
  if (turns == 0) return box;
  const TwoPiBounds& t = TwoPi();
  const Rational k(turns);
  ExactBox moved = box;
  // For k > 0 the least shift is k*lo and the largest k*hi; for k < 0 the reverse.
  moved.x_lo = box.x_lo + k * (turns > 0 ? t.lo : t.hi);
  moved.x_hi = box.x_hi + k * (turns > 0 ? t.hi : t.lo);
  return moved;
}

}  // namespace check
