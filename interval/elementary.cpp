// Sin, Cos and ArcTan with rigorous bounds.
//
// Bounds at the end points come from MPFR at 53 bits with directed rounding:
// the end points are doubles, so MPFR's correctly rounded results are exact
// directed roundings of the true values. Interior extrema of sin and cos are
// located with an interval enclosure of pi; when an extremum may lie in the
// argument, the matching bound becomes +-1.
#include <mpfr.h>

#include <cmath>

#include "interval/interval.h"

namespace {

using Fn = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

double Directed(Fn f, double x, mpfr_rnd_t rnd) {
  rounding::RoundNearest nearest;
  mpfr_t in, out;
  mpfr_init2(in, 53);
  mpfr_init2(out, 53);
  mpfr_set_d(in, x, MPFR_RNDN);  // exact
  f(out, in, rnd);
  const double r = mpfr_get_d(out, rnd);  // exact: out has 53 bits
  mpfr_clear(in);
  mpfr_clear(out);
  return r;
}

// An enclosure of 1 / pi.
INTERVAL InvPi() {
  static const INTERVAL inv_pi = [] {
    rounding::RoundNearest nearest;
    mpfr_t p;
    mpfr_init2(p, 53);
    mpfr_const_pi(p, MPFR_RNDU);
    mpfr_ui_div(p, 1, p, MPFR_RNDD);
    const double lo = mpfr_get_d(p, MPFR_RNDD);
    mpfr_const_pi(p, MPFR_RNDD);
    mpfr_ui_div(p, 1, p, MPFR_RNDU);
    const double hi = mpfr_get_d(p, MPFR_RNDU);
    mpfr_clear(p);
    return INTERVAL::FromBounds(lo, hi);
  }();
  return inv_pi;
}

// True when some point shift + k * pi with k of the given parity (0 even,
// 1 odd) may lie in [x.inf, x.sup]. shift_over_pi is shift / pi, exactly
// representable (0 or 0.5).
bool MayContainPoint(const INTERVAL& x, double shift_over_pi, int parity) {
  // t = x / pi - shift / pi; the points are at integer t of the given parity.
  const INTERVAL t = x * InvPi() - shift_over_pi;
  const double first = std::ceil(t.inf);
  const double last = std::floor(t.sup);
  if (first > last) return false;
  if (last - first >= 1.0) return true;  // two consecutive integers: both parities
  return std::fabs(std::fmod(first, 2.0)) == static_cast<double>(parity);
}

// Range of sin (is_sin) or cos over x.
INTERVAL Trig(INTERVAL x, bool is_sin) {
  const Fn f = is_sin ? &mpfr_sin : &mpfr_cos;
  if (!std::isfinite(x.inf) || !std::isfinite(x.sup)) return INTERVAL(-1.0, 1.0);
  const double da = Directed(f, x.inf, MPFR_RNDD), ua = Directed(f, x.inf, MPFR_RNDU);
  const double db = Directed(f, x.sup, MPFR_RNDD), ub = Directed(f, x.sup, MPFR_RNDU);
  double lo = std::min(da, db), hi = std::max(ua, ub);
  // sin has maxima at pi/2 + 2k pi and minima at -pi/2 + 2k pi = pi/2 + (2k+1) pi;
  // cos has maxima at 2k pi and minima at (2k+1) pi.
  const double shift = is_sin ? 0.5 : 0.0;
  if (MayContainPoint(x, shift, 0)) hi = 1.0;
  if (MayContainPoint(x, shift, 1)) lo = -1.0;
  return INTERVAL::FromBounds(lo, hi);
}

}  // namespace

INTERVAL Sin(INTERVAL x) { return Trig(x, true); }
INTERVAL Cos(INTERVAL x) { return Trig(x, false); }

INTERVAL ArcTan(INTERVAL x) {
  return INTERVAL::FromBounds(Directed(&mpfr_atan, x.inf, MPFR_RNDD), Directed(&mpfr_atan, x.sup, MPFR_RNDU));
}
