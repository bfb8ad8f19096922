#pragma once
// Settings of the checker's flow map: one struct, passed down to every stage.
#include <arb.h>

namespace check::flow {

// Longest Taylor series the fixed buffers hold (coefficients 0..kMaxTerms-1).
constexpr slong kMaxTerms = 40;

struct FlowSettings {
  slong precision = 64;      // working precision of the balls, bits
  slong order = 12;          // Taylor order p of the step; the remainder uses coefficient p+1
  double tolerance = 1e-9;  // aimed local error of one step (absolute)
  double step_safety = 0.7;  // trial step = safety * (tolerance / |coefficient|)^(1/order)
  double max_step = 0.25;    // longest step in t
  double min_step = 1e-4;    // a step that needs to be shorter fails the integration
  int max_steps = 200;       // bound on accepted steps per integration (a period takes 50-70)
  int max_halvings = 12;     // bound on step halvings while validating one step
  int enclosure_tries = 3;   // candidate boxes tried per step size in the a priori test
  double max_radius = 50.0;  // a set wider than this is given up as too wide
  double record_span = 0.1;  // step enclosures are recorded over pieces of at most this length
  // Parameter balls at least this wide (half-width) are tracked in the set; narrower ones (the
  // doubles around 1/10) only enter as interval coefficients, at no extra cost per step.
  double track_parameters_from = 1e-15;
  // Taylor series in balls of doubles (about 53 bits) instead of Arb at `precision`.
  bool series_in_doubles = true;
};

// Defaults used by EnclosePeriodMap.
inline FlowSettings DefaultFlowSettings() { return FlowSettings{}; }

// Settings for point trajectories whose end states are compared with 30-digit references.
inline FlowSettings TightFlowSettings() {
  FlowSettings s;
  s.precision = 128;
  s.order = 32;
  s.tolerance = 1e-36;
  s.min_step = 1e-6;
  s.max_steps = 4000;
  s.series_in_doubles = false;
  return s;
}

}  // namespace check::flow
