#pragma once
// The damped, forced oscillators integrated here: x'' + c x' + g(x) = A cos t with g(x) = sin x
// (the pendulum) or g(x) = x (a linear test equation with a closed-form solution), the damping c
// and the forcing amplitude A in balls (by default c = 1/10 and A = 1).
#include <arb.h>

#include "check/flow/balls.h"
#include "check/flow/fast_ball.h"

namespace check::flow {

enum class Restoring { kSine, kLinear };

// The parameters (damping, forcing) in the order of their gradient components, after the state.
constexpr int kParameters = 2;
// Gradient components of the series: the state, then the tracked parameters.
constexpr int kGradients = kDim + kParameters;

// Which parameter values a series is taken for: the whole parameter balls (every coefficient then
// holds the coefficient for every parameter in them), or their exact midpoints.
enum class Coefficients { kOverBox, kAtCentre };

// The equation's constants as balls: 1/10 and 2*pi are enclosed, never rounded to doubles.
// With `tracked`, the set carries the parameters' linear effect in its own columns (their
// gradients are series components kDim, kDim + 1) and the centre's series uses the midpoints;
// otherwise the parameter balls only enter as interval coefficients.
class Oscillator {
 public:
  Oscillator(Restoring restoring, slong prec) : restoring_(restoring) {
    arb_set_ui(damping_[0], 1);
    arb_div_ui(damping_[0], damping_[0], 10, prec);
    arb_one(forcing_[0]);
    SetPeriod(prec);
    SetMidpoints();
  }
  Oscillator(Restoring restoring, arb_srcptr damping, arb_srcptr forcing, bool tracked, slong prec)
      : restoring_(restoring), tracked_(tracked) {
    arb_set(damping_[0], damping);
    arb_set(forcing_[0], forcing);
    SetPeriod(prec);
    SetMidpoints();
  }
  Restoring restoring() const { return restoring_; }
  bool tracked() const { return tracked_; }
  // Gradient components the series carry: the state's, and the parameters' when tracked.
  int gradients() const { return tracked_ ? kGradients : kDim; }
  arb_srcptr damping(Coefficients which = Coefficients::kOverBox) const {
    return which == Coefficients::kAtCentre && tracked_ ? damping_mid_[0] : damping_[0];
  }
  arb_srcptr forcing(Coefficients which = Coefficients::kOverBox) const {
    return which == Coefficients::kAtCentre && tracked_ ? forcing_mid_[0] : forcing_[0];
  }
  arb_srcptr period() const { return two_pi_[0]; }
  // The same parameters as balls of doubles (converted outward once).
  const FastBall& fast_damping(Coefficients which = Coefficients::kOverBox) const {
    return fast_[which == Coefficients::kAtCentre && tracked_ ? 1 : 0];
  }
  const FastBall& fast_forcing(Coefficients which = Coefficients::kOverBox) const {
    return fast_[which == Coefficients::kAtCentre && tracked_ ? 3 : 2];
  }

 private:
  void SetPeriod(slong prec) {
    arb_const_pi(two_pi_[0], prec);
    arb_mul_2exp_si(two_pi_[0], two_pi_[0], 1);
  }
  void SetMidpoints() {
    arb_get_mid_arb(damping_mid_[0], damping_[0]);
    arb_get_mid_arb(forcing_mid_[0], forcing_[0]);
    fast_[0] = FromArb(damping_[0]);
    fast_[1] = FromArb(damping_mid_[0]);
    fast_[2] = FromArb(forcing_[0]);
    fast_[3] = FromArb(forcing_mid_[0]);
  }

  Restoring restoring_;
  bool tracked_ = false;
  BallArray damping_{1}, forcing_{1}, damping_mid_{1}, forcing_mid_{1};
  BallArray two_pi_{1};
  FastBall fast_[4];  // damping, its midpoint, forcing, its midpoint
};

}  // namespace check::flow
