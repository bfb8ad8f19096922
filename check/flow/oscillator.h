#pragma once
// The damped, forced oscillators integrated here: x'' + c x' + g(x) = cos t with c = 1/10,
// g(x) = sin x (the pendulum) or g(x) = x (a linear test equation with a closed-form solution).
#include <arb.h>

#include "check/flow/balls.h"

namespace check::flow {

enum class Restoring { kSine, kLinear };

// The equation's constants as balls: 1/10 and 2*pi are enclosed, never rounded to doubles.
class Oscillator {
 public:
  Oscillator(Restoring restoring, slong prec) : restoring_(restoring) {
    arb_set_ui(tenth_[0], 1);
    arb_div_ui(tenth_[0], tenth_[0], 10, prec);
    arb_const_pi(two_pi_[0], prec);
    arb_mul_2exp_si(two_pi_[0], two_pi_[0], 1);
  }
  Restoring restoring() const { return restoring_; }
  arb_srcptr damping() const { return tenth_[0]; }
  arb_srcptr period() const { return two_pi_[0]; }

 private:
  Restoring restoring_;
  BallArray tenth_{1};
  BallArray two_pi_{1};
};

}  // namespace check::flow
