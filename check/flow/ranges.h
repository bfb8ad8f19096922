#pragma once
// Conversions between double ranges and balls, rounded outward.
#include <arb.h>

#include "check/flow/period_map.h"

namespace check::flow {

// A ball containing [r.lo, r.hi] (exact: both bounds are doubles).
void BallFromRange(arb_ptr out, Range r, slong prec);

// Double bounds enclosing the ball: lower bound rounded down, upper bound rounded up.
// Non-finite for a ball with an infinite or NaN bound.
Range RangeFromBall(arb_srcptr x);

// Upper bound of |x| as a double, rounded up.
double MagnitudeBound(arb_srcptr x);

}  // namespace check::flow
