#include "check/flow/step.h"

#include <algorithm>
#include <cmath>

#include "check/flow/ranges.h"
#include "check/flow/step_records.h"
#include "check/flow/taylor_polynomial.h"

namespace check::flow {
namespace {

// Sets the window for a step of the exact double h, or for the last step (h = t_end - t).
void SetWindow(StepWindow& w, arb_srcptr t, double h, const arb_t remaining, bool last,
               slong prec) {
  if (last) {
    arf_t up;
    arf_init(up);
    arb_set(w.h[0], remaining);
    arb_get_ubound_arf(up, remaining, prec);
    arb_set_arf(w.h_up[0], up);
    arf_clear(up);
  } else {
    arb_set_d(w.h[0], h);
    arb_set_d(w.h_up[0], h);
  }
  arb_add(w.times[0], t, w.h_up[0], prec);
  arb_union(w.times[0], w.times[0], t, prec);
}

// Validates a step of at most h_try, halving it on failure. Returns false when no step above
// the floor (or within the halving bound) passes; sets `last` when the step ends at t_end.
bool ValidateStep(const Oscillator& eq, const FlowSettings& s, arb_srcptr t, double h_try,
                  double remaining_lo, StepWork& w, bool& last, std::string& why) {
  for (int halving = 0;; ++halving) {
    last = h_try >= remaining_lo;
    if (!last && h_try > remaining_lo / 2) h_try = remaining_lo / 2;  // avoid a sliver at the end
    if (!last && h_try < s.min_step) {
      why = "step below the floor";
      return false;
    }
    SetWindow(w.window, t, h_try, w.remaining[0], last, s.precision);
    if (APrioriEnclosure(eq, s, w.over_box, w.window, w.a_priori, w.enclosure, w.top)) return true;
    if (halving >= s.max_halvings) {
      why = "a priori enclosure not validated";
      return false;
    }
    h_try = std::min(h_try, remaining_lo) / 2;
  }
}

// For x0 in the set: y(t+h) = P(centre) + J (x0 - centre) + h^(p+1) y_{p+1}(xi), with P the
// Taylor polynomial, J enclosing its Jacobian over the box and xi in the a priori enclosure.
// With tracked parameters P is taken at the parameters' midpoint pm and the mean-value form runs
// over state and parameters together: + Jp (p - pm), Jp enclosing P's derivative in the
// parameters over the box times the parameter balls (the remainder's series is over them too).
// Sets w.image = P(centre) + h^(p+1) y_{p+1}(E), w.jacobian = J and w.param_jacobian = Jp.
void EncloseTaylorMap(const FlowSettings& s, bool tracked, StepWork& w) {
  const slong prec = s.precision;
  const slong p = s.order;
  arb_srcptr h = w.window.h[0];
  arb_pow_ui(w.h_power[0], h, static_cast<ulong>(p + 1), prec);
  for (int c = 0; c < kDim; ++c) {
    PolynomialAt(w.image[c], w.at_centre, c, p, h, prec);
    arb_addmul(w.image[c], w.h_power[0], w.top[c], prec);
    for (int z = 0; z < kDim; ++z) JacobianAt(w.jacobian(c, z), w.over_box, c, z, p, h, prec);
    if (!tracked) continue;
    for (int j = 0; j < kParameters; ++j) {
      JacobianAt(w.param_jacobian(c, j), w.over_box, c, kDim + j, p, h, prec);
    }
  }
}

// The parameters' part of the move: x0 - centre holds param_linear q, so the new set's
// parameter columns are J param_linear + Jp; their point part mid(J param_linear + Jp) becomes
// param_linear' and the rest, times q, is added to `offset`.
void MoveParameterColumns(const FlowSettings& s, const LohnerSet& set, StepWork& w) {
  const slong prec = s.precision;
  Multiply(w.jacobian, set.param_linear, w.jcp, prec);
  for (int c = 0; c < kDim; ++c) {
    for (int j = 0; j < kParameters; ++j) {
      arb_add(w.jcp(c, j), w.jcp(c, j), w.param_jacobian(c, j), prec);
      arb_get_mid_arb(w.param_linear(c, j), w.jcp(c, j));
      arb_sub(w.tmp_m(c, j), w.jcp(c, j), w.param_linear(c, j), prec);
    }
  }
  Multiply(w.tmp_m, set.param_start, w.param_tmp, prec);
  for (int c = 0; c < kDim; ++c) arb_add(w.offset[c], w.offset[c], w.param_tmp[c], prec);
}

// Replaces the set by one holding image + J (x0 - centre) for every x0 in it, re-based by QR,
// and its box by the intersection of that set's box with image + J (box - centre).
bool MoveSet(const FlowSettings& s, LohnerSet& set, StepWork& w, std::string& why) {
  const slong prec = s.precision;
  // x0 - centre = linear * r0 + basis * r, so J (x0 - centre) = (J linear) r0 + (J basis) r.
  Multiply(w.jacobian, set.linear, w.jc, prec);
  Multiply(w.jacobian, set.basis, w.jb, prec);
  OrthonormalBasis(w.jb, set.coords, w.q, w.q_inv, prec);
  // New set: centre' + linear' r0 + Q r' with linear' = mid(J linear) and
  //   r' = (Q^-1 J basis) r + Q^-1 ((J linear - linear') r0 + image - centre').
  for (int c = 0; c < kDim; ++c) {
    arb_get_mid_arb(w.centre[c], w.image[c]);
    arb_sub(w.offset[c], w.image[c], w.centre[c], prec);
    for (int z = 0; z < kDim; ++z) {
      arb_get_mid_arb(w.linear(c, z), w.jc(c, z));
      arb_sub(w.tmp_m(c, z), w.jc(c, z), w.linear(c, z), prec);
    }
  }
  Multiply(w.tmp_m, set.start, w.tmp, prec);
  for (int c = 0; c < kDim; ++c) arb_add(w.offset[c], w.offset[c], w.tmp[c], prec);
  if (set.tracked) MoveParameterColumns(s, set, w);
  Multiply(w.q_inv, w.jb, w.tmp_m, prec);
  Multiply(w.tmp_m, set.coords, w.coords, prec);
  Multiply(w.q_inv, w.offset, w.tmp, prec);
  for (int c = 0; c < kDim; ++c) arb_add(w.coords[c], w.coords[c], w.tmp[c], prec);
  // Box: the set's own box, intersected with the direct evaluation image + J (box - centre)
  // (+ Jp (p - pm) with tracked parameters).
  Multiply(w.q, w.coords, w.in_set, prec);
  Multiply(w.linear, set.start, w.tmp, prec);
  for (int c = 0; c < kDim; ++c) {
    arb_add(w.in_set[c], w.in_set[c], w.tmp[c], prec);
    arb_add(w.in_set[c], w.in_set[c], w.centre[c], prec);
    arb_sub(w.tmp[c], w.eval_box[c], set.centre[c], prec);
  }
  Multiply(w.jacobian, w.tmp, w.direct, prec);
  if (set.tracked) {
    Multiply(w.param_linear, set.param_start, w.param_tmp, prec);
    for (int c = 0; c < kDim; ++c) arb_add(w.in_set[c], w.in_set[c], w.param_tmp[c], prec);
    Multiply(w.param_jacobian, set.param_start, w.param_tmp, prec);
    for (int c = 0; c < kDim; ++c) arb_add(w.direct[c], w.direct[c], w.param_tmp[c], prec);
  }
  for (int c = 0; c < kDim; ++c) {
    arb_add(w.direct[c], w.direct[c], w.image[c], prec);
    if (!arb_intersection(set.box[c], w.direct[c], w.in_set[c], prec)) {
      why = "empty intersection of two enclosures of one state";
      return false;
    }
  }
  Assign(set.centre, w.centre);
  Assign(set.linear, w.linear);
  Assign(set.basis, w.q);
  Assign(set.coords, w.coords);
  if (set.tracked) Assign(set.param_linear, w.param_linear);
  return true;
}

}  // namespace

double TrialStep(const Series& at_centre, const FlowSettings& settings) {
  double h = settings.max_step;
  for (slong i = settings.order - 1; i <= settings.order; ++i) {
    double size = 0;
    for (int c = 0; c < kDim; ++c)
      size = std::max(size, MagnitudeBound(at_centre.coefficient(c, i)));
    if (size > 0) {
      h = std::min(h, settings.step_safety *
                          std::pow(settings.tolerance / size, 1.0 / static_cast<double>(i)));
    }
  }
  // Rounded down to 5 significant bits: boxes whose series differ in the last
  // bits (the damping 1/10 as a ball or as the doubles around it) take the
  // same steps, so their images agree to rounding.
  int exponent = 0;
  const double m = std::frexp(h, &exponent);
  return std::ldexp(std::floor(m * 32) / 32, exponent);
}

StepStatus TakeStep(const Oscillator& eq, const FlowSettings& s, arb_ptr t, arb_srcptr t_end,
                    LohnerSet& set, StepWork& w, std::vector<StepEnclosure>* records,
                    std::string& why) {
  const slong prec = s.precision;
  const slong p = s.order;
  SolutionSeriesWith(s, eq, t, set.centre[0], set.centre[1], p, false, w.at_centre,
                     Coefficients::kAtCentre);
  // The mean-value form needs the segment from the centre to each point: a box holding both.
  for (int c = 0; c < kDim; ++c) arb_union(w.eval_box[c], set.box[c], set.centre[c], prec);
  SolutionSeriesWith(s, eq, t, w.eval_box[0], w.eval_box[1], p, true, w.over_box);

  arb_sub(w.remaining[0], t_end, t, prec);
  const double remaining_lo = RangeFromBall(w.remaining[0]).lo;
  if (!(remaining_lo > 0)) {
    why = "end time not separated from the current time";
    return StepStatus::kFailed;
  }
  bool last = false;
  if (!ValidateStep(eq, s, t, TrialStep(w.at_centre, s), remaining_lo, w, last, why)) {
    return StepStatus::kFailed;
  }
  if (records != nullptr) RecordPieces(s, t, set, w, *records);

  EncloseTaylorMap(s, set.tracked, w);
  if (!MoveSet(s, set, w, why)) return StepStatus::kFailed;
  if (last) {
    arb_set(t, t_end);
    return StepStatus::kReachedEnd;
  }
  arb_add(t, t, w.window.h[0], prec);
  return StepStatus::kTaken;
}

}  // namespace check::flow
