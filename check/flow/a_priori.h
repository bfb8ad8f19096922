#pragma once
// A priori enclosure of one step by the high-order enclosure test: a box E with
//   sum_{i<=p} [0,h]^i y_i(X) + [0,h]^(p+1) y_{p+1}([t, t+h], E)  inside the interior of E
// holds every trajectory from the box X over the step. (While a trajectory stays in E its
// Taylor expansion of order p with Lagrange remainder lies in the left-hand side, strictly
// inside E, so it cannot reach the boundary of E before the end of the step.)
#include <arb.h>

#include "check/flow/balls.h"
#include "check/flow/oscillator.h"
#include "check/flow/settings.h"
#include "check/flow/taylor_series.h"

namespace check::flow {

// The time window of one step: the step h (a ball containing the exact step), an exact upper
// bound h_up >= h, and a ball containing [t, t + h_up].
struct StepWindow {
  BallArray h{1}, h_up{1}, times{1};
};

// Smallest ball (up to rounding outward) holding x and 0: the set {tau y : tau in [0,1], y in x}.
void HullWithZero(arb_ptr x, slong prec);

// Range of sum_{i<=order} tau^i a_i over tau in [0, h_up], for coefficients a_i of one component.
// Horner form with tau * Y inside hull(0, h_up * Y) for tau in [0, h_up].
void RangeOverStep(arb_ptr out, const Series& series, int component, slong order, arb_srcptr h_up,
                   slong prec);

// Buffers of the search, allocated once per integration.
struct APrioriWork {
  Series series;
  Vec2 polynomial, candidate;
  BallArray h_power{1};
};

// Searches E from the coefficients `over_box` (orders 0..settings.order) of the solutions
// through the box. On success returns true, sets `enclosure` to the left-hand side above (a
// box that holds every trajectory over the step) and `top` to y_{p+1}([t, t+h], E).
bool APrioriEnclosure(const Oscillator& eq, const FlowSettings& settings, const Series& over_box,
                      const StepWindow& window, APrioriWork& work, Vec2& enclosure, Vec2& top);

}  // namespace check::flow
