/*
 * Finds a box that holds every trajectory from a starting box over one time step. APrioriEnclosure
 * bounds the Taylor polynomial with RangeOverStep, widens that into a candidate box, and
 * recomputes the order p+1 remainder over the candidate until polynomial plus remainder falls
 * strictly inside it. HullWithZero turns a value at the full step into its range over all shorter
 * ones.
 */
#include "check/flow/a_priori.h"

namespace check::flow {
namespace {

// Candidate box: the ball widened by an eighth of its radius and a tiny absolute amount, so that
// a left-hand side close to it can fit strictly inside.
void Widen(arb_ptr x, slong prec) {
  mag_t extra;
  mag_init(extra);
  mag_mul_2exp_si(extra, arb_radref(x), -3);
  arb_add_error_mag(x, extra);
  mag_clear(extra);
  // An exact ball has radius zero, so the eighth alone would leave it without an interior; at prec
  // 53 this term adds 2^-45.
  arb_add_error_2exp_si(x, -(prec - 8));
}

}  // namespace

void HullWithZero(arb_ptr x, slong prec) {
  arf_t lo, hi;
  arf_init(lo);
  arf_init(hi);
  arb_get_lbound_arf(lo, x, prec);
  arb_get_ubound_arf(hi, x, prec);
  // [2, 3] becomes [0, 3] and [-3, -2] becomes [-3, 0].
  if (arf_sgn(lo) > 0) arf_zero(lo);
  if (arf_sgn(hi) < 0) arf_zero(hi);
  arb_set_interval_arf(x, lo, hi, prec);
  arf_clear(lo);
  arf_clear(hi);
}

void RangeOverStep(arb_ptr out, const Series& series, int component, slong order, arb_srcptr h_up,
                   slong prec) {
  if (series.in_doubles) {
    const FastBall* a = series.fast_coefficients(component);
    const FastBall h = FromArb(h_up);
    FastBall r = a[order];
    for (slong i = order - 1; i >= 0; --i) r = Add(HullWithZero(Mul(r, h)), a[i]);
    ToArb(out, r);
    return;
  }
  arb_set(out, series.coefficient(component, order));
  // For order 2 this builds a0 + hull(0, h(a1 + hull(0, h a2))).
  for (slong i = order - 1; i >= 0; --i) {
    arb_mul(out, out, h_up, prec);
    // Union with zero; arb_union would need a second ball, so widen towards 0 directly.
    HullWithZero(out, prec);
    arb_add(out, out, series.coefficient(component, i), prec);
  }
}

bool APrioriEnclosure(const Oscillator& eq, const FlowSettings& settings, const Series& over_box,
                      const StepWindow& window, APrioriWork& work, Vec2& enclosure, Vec2& top) {
  const slong prec = settings.precision;
  const slong p = settings.order;
  Vec2& polynomial = work.polynomial;
  Vec2& candidate = work.candidate;
  Series& scratch = work.series;
  arb_ptr h_power = work.h_power[0];
  arb_pow_ui(h_power, window.h_up[0], static_cast<ulong>(p + 1), prec);
  for (int c = 0; c < kDim; ++c) {
    RangeOverStep(polynomial[c], over_box, c, p, window.h_up[0], prec);
    arb_set(candidate[c], polynomial[c]);
    Widen(candidate[c], prec);
  }
  bool found = false;
  for (int attempt = 0; attempt < settings.enclosure_tries && !found; ++attempt) {
    SolutionSeriesWith(settings, eq, window.times[0], candidate[0], candidate[1], p + 1, false,
                       scratch);
    found = true;
    for (int c = 0; c < kDim; ++c) {
      arb_set(top[c], scratch.coefficient(c, p + 1));
      // [0, h]^(p+1) y_{p+1}(E) lies in hull(0, h_up^(p+1) y_{p+1}(E)).
      arb_mul(enclosure[c], top[c], h_power, prec);
      HullWithZero(enclosure[c], prec);
      arb_add(enclosure[c], enclosure[c], polynomial[c], prec);
      // Both components must pass, because each remainder was computed from the whole candidate
      // box.
      if (!arb_is_finite(enclosure[c]) || !arb_contains_interior(candidate[c], enclosure[c])) {
        found = false;
      }
    }
    for (int c = 0; c < kDim && !found; ++c) {
      // The union keeps the old candidate, so retries only enlarge it, in both components even if
      // one failed.
      arb_union(candidate[c], candidate[c], enclosure[c], prec);
      Widen(candidate[c], prec);
    }
  }
  // On false, enclosure and top may hold values of a failed attempt, which prove nothing.
  return found;
}

}  // namespace check::flow
