/*
 * Cuts a validated step into short time pieces and records an enclosure of the states over each,
 * intersecting the mean-value form, the plain Taylor evaluation over the box and the a priori
 * enclosure. It needs the series, window and remainder coefficients of the current step and the
 * set before MoveSet replaces it. The scratch buffers it overwrites, such as h_power and
 * param_jacobian, are computed again by EncloseTaylorMap.
 */
#include "check/flow/step_records.h"

#include <algorithm>
#include <cmath>

#include "check/flow/ranges.h"
#include "check/flow/taylor_polynomial.h"

namespace check::flow {

void RecordPieces(const FlowSettings& s, arb_srcptr t, const LohnerSet& set, StepWork& w,
                  std::vector<StepEnclosure>& records) {
  const slong prec = s.precision;
  const slong p = s.order;
  const double h_up = RangeFromBall(w.window.h_up[0]).hi;
  // With h_up = 0.25 and record_span = 0.1, ceil(2.5) gives 3 pieces.
  const int pieces = std::max(1, static_cast<int>(std::ceil(h_up / s.record_span)));
  arb_ptr tau = w.piece[0];
  arb_ptr tau_end = w.piece[1];
  arb_ptr value = w.piece[2];
  arb_zero(tau);
  for (int k = 1; k <= pieces; ++k) {
    // Computed from k rather than by adding up pieces, so rounding errors do not accumulate.
    arb_mul_ui(tau_end, w.window.h_up[0], static_cast<ulong>(k), prec);
    arb_div_ui(tau_end, tau_end, static_cast<ulong>(pieces), prec);
    StepEnclosure record{};
    arb_add(w.t_next[0], t, tau, prec);
    record.time.lo = RangeFromBall(w.t_next[0]).lo;
    arb_add(w.t_next[0], t, tau_end, prec);
    record.time.hi = RangeFromBall(w.t_next[0]).hi;
    // From here tau is a ball over the whole piece, so what is evaluated at it holds at every time
    // inside.
    arb_union(tau, tau, tau_end, prec);  // the piece
    arb_pow_ui(w.h_power[0], tau, static_cast<ulong>(p + 1), prec);
    for (int c = 0; c < kDim; ++c) {
      for (int z = 0; z < kDim; ++z) JacobianAt(w.tmp_m(c, z), w.over_box, c, z, p, tau, prec);
    }
    Multiply(w.tmp_m, set.linear, w.jc, prec);
    Multiply(w.jc, set.start, w.direct, prec);
    if (set.tracked) {
      // (J(tau) param_linear + Jp(tau)) q, the parameters' part of the mean-value form.
      Multiply(w.tmp_m, set.param_linear, w.jcp, prec);
      for (int c = 0; c < kDim; ++c) {
        for (int j = 0; j < kParameters; ++j) {
          JacobianAt(w.param_jacobian(c, j), w.over_box, c, kDim + j, p, tau, prec);
          arb_add(w.jcp(c, j), w.jcp(c, j), w.param_jacobian(c, j), prec);
        }
      }
      Multiply(w.jcp, set.param_start, w.param_tmp, prec);
      for (int c = 0; c < kDim; ++c) arb_add(w.direct[c], w.direct[c], w.param_tmp[c], prec);
    }
    Multiply(w.tmp_m, set.basis, w.jc, prec);
    Multiply(w.jc, set.coords, w.in_set, prec);
    Range* out[] = {&record.angle, &record.velocity};
    for (int c = 0; c < kDim; ++c) {
      PolynomialAt(value, w.at_centre, c, p, tau, prec);
      arb_add(value, value, w.direct[c], prec);
      arb_add(value, value, w.in_set[c], prec);
      arb_addmul(value, w.h_power[0], w.top[c], prec);
      PolynomialAt(w.tmp[c], w.over_box, c, p, tau, prec);
      arb_addmul(w.tmp[c], w.h_power[0], w.top[c], prec);
      // Three enclosures of one state: their intersection is not empty.
      if (!arb_intersection(value, value, w.tmp[c], prec) ||
          !arb_intersection(value, value, w.enclosure[c], prec)) {
        // The a priori enclosure holds the states over the whole step, so it can stand alone for
        // this component.
        arb_set(value, w.enclosure[c]);
      }
      *out[c] = RangeFromBall(value);
    }
    records.push_back(record);
    // The next piece starts from the same ball this one ended with, leaving no gap in time.
    arb_set(tau, tau_end);
  }
}

}  // namespace check::flow
