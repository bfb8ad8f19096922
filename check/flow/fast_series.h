#pragma once
// The Taylor series of taylor_series.h evaluated in balls of doubles (fast_ball.h): the same
// recurrences in fixed-size arrays, about ten times cheaper than Arb at 64 bits. sin/cos of the
// start angle and of t, 1/n and the parameters come from Arb balls, converted outward.
#include <arb.h>

#include "check/flow/balls.h"
#include "check/flow/fast_ball.h"
#include "check/flow/oscillator.h"
#include "check/flow/settings.h"

namespace check::flow {

struct FastSeries {
  // Coefficient i at index i; gradient component z of coefficient i at z * kMaxTerms + i.
  FastBall x[kMaxTerms], v[kMaxTerms];
  FastBall dx[kGradients * kMaxTerms], dv[kGradients * kMaxTerms];
  FastBall sin_x[kMaxTerms], cos_x[kMaxTerms], forcing[kMaxTerms];
  FastBall dsin_x[kGradients * kMaxTerms], dcos_x[kGradients * kMaxTerms];
  BallArray tmp{2};
};

// Enclosures of 1/n and of 1/(n (n + 1)) for 0 < n < kMaxTerms (index n), made once per process.
struct Inverses {
  FastBall inverse[kMaxTerms], inverse_pair[kMaxTerms];
};
const Inverses& TheInverses();

// Coefficients 0..order (order < kMaxTerms) of the solution through (x0, v0) at time t, for the
// parameters `which`, with gradients in eq.gradients() components when asked; the Arb inputs
// are read at 64 bits. A coefficient that overflows is infinite or NaN.
void FastSolutionSeries(const Oscillator& eq, arb_srcptr t, arb_srcptr x0, arb_srcptr v0,
                        slong order, bool with_gradient, FastSeries& out, Coefficients which);

}  // namespace check::flow
