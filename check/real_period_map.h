// The checker's own validated period map (check/flow), in the form the
// checker's logic takes.
#pragma once

#include "check/flow_image.h"

namespace check {

MapImage RealPeriodMap(Bounds angle, Bounds velocity, const ParameterBox& parameters, bool with_steps);

}  // namespace check
