// The damped, periodically forced pendulum as a three-dimensional autonomous
// system in the scaled time s (physical time t = pi s), s from 0 to 2 being
// one forcing period:
//   y1' = pi,  y2' = y3 pi,  y3' = (((-1) sin y2 - c y3) + cos y1) pi,  c = 1/10,
// with y1 = t, y2 = x, y3 = dx/dt for x'' + 0.1 x' + sin x = cos t.
#pragma once

#include "flow/ode_numeric.h"
#include "flow/pendulum_parameters.h"
#include "flow/taylor_tad.h"
#include "interval/interval.h"

// pi enclosed as 4 arctan(1), for every right-hand side below.
inline INTERVAL PendulumPi() { return 4.0 * ArcTan(INTERVAL(1.0)); }

// Right-hand side for every number type. The constants are interval
// enclosures formed at each evaluation; the grouping is part of the
// definition, since interval arithmetic is not associative.
template <class T>
void PendulumTemplate(T* yp, const T* y) {
  const INTERVAL one(1.0);
  const INTERVAL c = one / 10.0;
  const INTERVAL pi = PendulumPi();
  yp[0] = pi;
  yp[1] = y[2] * pi;
  yp[2] = ((((-one) * Sin(y[1])) - c * y[2]) + Cos(y[0])) * pi;
}

// The same system for the parameters p, entered as constants (thin p):
//   y3' = ((((-1) sin y2) - c y3) + A cos y1) pi;
// for the default parameters exactly PendulumTemplate, term for term.
template <class T>
void PendulumConstantsTemplate(T* yp, const T* y, const PendulumParameters& p) {
  if (IsDefault(p)) {
    PendulumTemplate(yp, y);
    return;
  }
  const INTERVAL one(1.0);
  const INTERVAL pi = PendulumPi();
  yp[0] = pi;
  yp[1] = y[2] * pi;
  yp[2] = ((((-one) * Sin(y[1])) - p.damping * y[2]) + p.forcing * Cos(y[0])) * pi;
}

// The pendulum with its parameters as state components of zero derivative,
// y4 = c and y5 = A (five dimensions):
//   y3' = ((((-1) sin y2) - y4 y3) + y5 cos y1) pi,  y4' = y5' = 0.
template <class T>
void PendulumParameterStateTemplate(T* yp, const T* y) {
  const INTERVAL one(1.0);
  const INTERVAL pi = PendulumPi();
  yp[0] = pi;
  yp[1] = y[2] * pi;
  yp[2] = ((((-one) * Sin(y[1])) - y[3] * y[2]) + y[4] * Cos(y[0])) * pi;
  const T zero = T(INTERVAL(0.0));  // one constant for both parameter rows
  yp[3] = zero;
  yp[4] = zero;
}

// Initial angle and velocity of the calling thread's next initial condition.
extern thread_local INTERVAL Y_2;
extern thread_local INTERVAL Y_3;

void SetY(INTERVAL y2, INTERVAL y3);

class Pendulum : public ODE_NUMERIC {
 public:
  Pendulum();
  ~Pendulum() override;
  // Initial condition ([0,0], Y_2, Y_3), atol 1e-14, rtol 0; param 1: s from
  // 0 to 2 (forward one period), param 2: 0 to -2 (backward); any other param
  // leaves the times alone.
  void LoadProblemParam(int param) override;
  // The same from ([0,0], angle, velocity), without Y_2 and Y_3.
  void LoadStart(const INTERVAL& angle, const INTERVAL& velocity, int param);
};

// The five-dimensional problem of PendulumParameterStateTemplate: initial
// condition ([0,0], angle, velocity, c, A), tolerances and times as Pendulum.
class PendulumParameterState : public ODE_NUMERIC {
 public:
  PendulumParameterState();
  ~PendulumParameterState() override;
  void LoadStart(const INTERVAL& angle, const INTERVAL& velocity, const PendulumParameters& p, int param);
};

class PendulumTaylGenODE : public TAYLOR_ODE_TAD {
 public:
  PendulumTaylGenODE();
  ~PendulumTaylGenODE() override;
};

class PendulumTaylGenVAR : public TAYLOR_VAR_TAD {
 public:
  PendulumTaylGenVAR();
  ~PendulumTaylGenVAR() override;
};
