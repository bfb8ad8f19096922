#pragma once
// Integration of a start box from t = 0 to a ball of end times, step by step.
#include <arb.h>

#include <string>
#include <vector>

#include "check/flow/balls.h"
#include "check/flow/oscillator.h"
#include "check/flow/period_map.h"
#include "check/flow/settings.h"

namespace check::flow {

struct FlowResult {
  bool ok = false;
  std::string why;
  Vec2 end;                          // encloses the state at every end time from every start
  std::vector<StepEnclosure> steps;  // filled when requested: pieces of the steps, in order
  int step_count = 0;                // integration steps taken
  ZonotopeEnclosure zonotope;        // the final set, when ok
};

// Integrates the box [angle] x [velocity] from t = 0 to every time in the ball t_end (> 0).
// Stops with ok = false after settings.max_steps steps, on a step that cannot be validated,
// or when the set grows wider than settings.max_radius.
void Integrate(const Oscillator& eq, const FlowSettings& settings, Range angle, Range velocity,
               arb_srcptr t_end, bool with_steps, FlowResult& out);

// The period map of the pendulum with the given settings (EnclosePeriodMap uses the defaults),
// for c = 1/10 and A = 1 or for the parameter box.
PeriodImage EnclosePeriodMapWith(const FlowSettings& settings, Range angle, Range velocity,
                                 bool with_steps);
PeriodImage EnclosePeriodMapWith(const FlowSettings& settings, Range angle, Range velocity,
                                 FlowParameters parameters, bool with_steps);

}  // namespace check::flow
