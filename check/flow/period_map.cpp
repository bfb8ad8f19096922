/*
 * Both overloads forward to EnclosePeriodMapWith with DefaultFlowSettings; the shorter one passes
 * no parameter box, so the damping and forcing are not chosen here.
 */
#include "check/flow/period_map.h"

#include "check/flow/integrate.h"
#include "check/flow/settings.h"

namespace check {

PeriodImage EnclosePeriodMap(Range angle, Range velocity, bool with_steps) {
  return flow::EnclosePeriodMapWith(flow::DefaultFlowSettings(), angle, velocity, with_steps);
}

PeriodImage EnclosePeriodMap(Range angle, Range velocity, FlowParameters parameters, bool with_steps) {
  return flow::EnclosePeriodMapWith(flow::DefaultFlowSettings(), angle, velocity, parameters, with_steps);
}

}  // namespace check
