#pragma once
// One validated step of a Lohner set: step size from the Taylor coefficients at the centre, a
// priori enclosure (with halving), Taylor polynomial with Lagrange remainder in mean-value form
// around the centre, re-basis by QR.
#include <arb.h>

#include <string>
#include <vector>

#include "check/flow/a_priori.h"
#include "check/flow/balls.h"
#include "check/flow/lohner_set.h"
#include "check/flow/oscillator.h"
#include "check/flow/period_map.h"
#include "check/flow/settings.h"
#include "check/flow/taylor_series.h"

namespace check::flow {

// Buffers of one step, allocated once per integration.
struct StepWork {
  Series at_centre, over_box;
  APrioriWork a_priori;
  StepWindow window;
  Vec2 eval_box, enclosure, top, image, centre, offset, coords, direct, in_set, tmp, param_tmp;
  Mat2 jacobian, jb, jc, linear, q, q_inv, tmp_m;
  Mat2 param_jacobian, jcp, param_linear;  // with tracked parameters: columns damping, forcing
  BallArray remaining{1}, h_power{1}, t_next{1}, piece{3};
};

// Trial step from the point coefficients of orders p-1 and p at the centre: the step whose
// terms are `tolerance` large, times the safety factor, at most `max_step`.
double TrialStep(const Series& at_centre, const FlowSettings& settings);

enum class StepStatus { kTaken, kReachedEnd, kFailed };

// Moves `set` from time t (a ball holding the exact time) one step towards t_end (a ball; the
// last step uses the ball t_end - t, so the result holds the state at the exact end time).
// Appends to `records` (unless null) enclosures of the states over consecutive pieces of the
// step, each at most settings.record_span long; on failure sets `why`.
StepStatus TakeStep(const Oscillator& eq, const FlowSettings& settings, arb_ptr t, arb_srcptr t_end,
                    LohnerSet& set, StepWork& work, std::vector<StepEnclosure>* records,
                    std::string& why);

}  // namespace check::flow
