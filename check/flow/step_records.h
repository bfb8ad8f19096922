#pragma once
// Step records: enclosures of the states over pieces of a validated step.
#include <vector>

#include "check/flow/lohner_set.h"
#include "check/flow/period_map.h"
#include "check/flow/settings.h"
#include "check/flow/step.h"

namespace check::flow {

// Enclosures over pieces [tau_k, tau_k+1] of [0, h_up]. For tau in a piece and x0 in the set,
// the state is T(tau, x0) + tau^(p+1) y_{p+1}(xi) with xi in E, T the Taylor polynomial; T is
// enclosed twice, as sum_i tau^i y_i(box) and in mean-value form T(tau, centre) +
// (J(tau) linear) r0 + (J(tau) basis) r (+ (J(tau) param_linear + Jp(tau)) q with tracked
// parameters), and both are intersected with the step's enclosure E.
// Appends one record per piece of at most settings.record_span; `set` is the set at time t, `w`
// holds the step's series, window and a priori enclosure.
void RecordPieces(const FlowSettings& s, arb_srcptr t, const LohnerSet& set, StepWork& w,
                  std::vector<StepEnclosure>& records);

}  // namespace check::flow
