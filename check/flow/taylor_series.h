#pragma once
// Normalised Taylor coefficients u^(i)(t)/i! of the solution of x' = v, v' = A cos t - c v - g(x)
// through a state at time t, optionally with their gradients with respect to that state and,
// when the equation tracks them, to the parameters c and A (the Taylor coefficients of the
// variational equation). Arguments may be balls: every coefficient then encloses the coefficient
// of every solution through a point of the balls, for every parameter of the parameter balls.
#include <arb.h>

#include "check/flow/balls.h"
#include "check/flow/fast_series.h"
#include "check/flow/oscillator.h"
#include "check/flow/settings.h"

namespace check::flow {

struct Series {
  // Values: coefficient i at index i.
  mutable BallArray x{kMaxTerms}, v{kMaxTerms};
  // Gradients: d(coefficient i)/d(component z) at index z * kMaxTerms + i; z < kDim the state,
  // z = kDim the damping, z = kDim + 1 the forcing.
  mutable BallArray dx{kGradients * kMaxTerms}, dv{kGradients * kMaxTerms};
  // Work arrays: sin and cos of x (and their gradients), cos t.
  BallArray sin_x{kMaxTerms}, cos_x{kMaxTerms}, forcing{kMaxTerms};
  BallArray dsin_x{kGradients * kMaxTerms}, dcos_x{kGradients * kMaxTerms};
  BallArray tmp{2};
  // Balls around 1/n for n < kMaxTerms (multiplying by them is cheaper than dividing by n),
  // filled for the precision `inverse_prec`.
  BallArray inverse{kMaxTerms};
  slong inverse_prec = 0;
  // The same series in balls of doubles, before their conversion to the arrays above; when
  // `in_doubles`, the polynomials of the step are evaluated on them.
  FastSeries fast;
  bool in_doubles = false;
  const FastBall* fast_coefficients(int component) const {
    return component == 0 ? fast.x : fast.v;
  }
  const FastBall* fast_gradient(int component, int z) const {
    return (component == 0 ? fast.dx : fast.dv) + z * kMaxTerms;
  }

  // With the series in doubles the coefficients and gradients are converted when read (the step
  // reads most of them from `fast` directly).
  arb_srcptr coefficient(int component, slong i) const {
    BallArray& c = component == 0 ? x : v;
    if (in_doubles) ToArb(c[i], component == 0 ? fast.x[i] : fast.v[i]);
    return c[i];
  }
  arb_srcptr gradient(int component, int z, slong i) const {
    const slong at = z * kMaxTerms + i;
    BallArray& g = component == 0 ? dx : dv;
    if (in_doubles) ToArb(g[at], component == 0 ? fast.dx[at] : fast.dv[at]);
    return g[at];
  }
};

// Coefficients 0..order (order < kMaxTerms) of the solution through (x0, v0) at time t, for the
// parameters `which`; gradients in eq.gradients() components.
void SolutionSeries(const Oscillator& eq, arb_srcptr t, arb_srcptr x0, arb_srcptr v0, slong order,
                    bool with_gradient, Series& out, slong prec,
                    Coefficients which = Coefficients::kOverBox);

// The same, in the arithmetic the settings choose: balls of doubles (settings.series_in_doubles;
// coefficients and gradients are converted to Arb when read, the work arrays are not filled) or
// Arb at settings.precision.
void SolutionSeriesWith(const FlowSettings& settings, const Oscillator& eq, arb_srcptr t,
                        arb_srcptr x0, arb_srcptr v0, slong order, bool with_gradient, Series& out,
                        Coefficients which = Coefficients::kOverBox);

}  // namespace check::flow
