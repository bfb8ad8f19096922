/*
 * Ties each pendulum problem and Taylor generator to a right-hand side template, instantiated for
 * the number type it needs. LoadStart builds the initial box with the time component at exactly
 * zero, hands it to the base class and then sets tolerances and times, so it has to run before
 * each integration from a new box.
 */
#include "flow/pendulum.h"

thread_local INTERVAL Y_2;
thread_local INTERVAL Y_3;

void SetY(INTERVAL y2, INTERVAL y3) {
  Y_2 = y2;
  Y_3 = y3;
}

Pendulum::Pendulum() : ODE_NUMERIC(3, PendulumTemplate<INTERVAL>, "Pendulum System") {}
Pendulum::~Pendulum() = default;

namespace {

void LoadTimes(ODE_NUMERIC* ode, int param) {
  ode->atol = 1e-14;
  ode->rtol = 0.0;
  // On a fresh problem an unlisted param leaves both times at the base class's 0.
  if (param == 1) {
    ode->SetT0(0.0);
    ode->SetTend(2.0);
  } else if (param == 2) {
    ode->SetT0(0.0);
    ode->SetTend(-2.0);
  }
}

}  // namespace

// Reads the calling thread's values, so SetY must have run on this same thread.
void Pendulum::LoadProblemParam(int param) { LoadStart(Y_2, Y_3, param); }

void Pendulum::LoadStart(const INTERVAL& angle, const INTERVAL& velocity, int param) {
  INTERVAL_VECTOR y0(3);
  y0(1) = INTERVAL(0.0);
  y0(2) = angle;
  y0(3) = velocity;
  SetInitCond(y0);
  LoadTimes(this, param);
}

PendulumParameterState::PendulumParameterState()
    : ODE_NUMERIC(kParamStateDim, PendulumParameterStateTemplate<INTERVAL>, "Pendulum System with Parameters") {}
PendulumParameterState::~PendulumParameterState() = default;

void PendulumParameterState::LoadStart(const INTERVAL& angle, const INTERVAL& velocity, const PendulumParameters& p,
                                       int param) {
  INTERVAL_VECTOR y0(kParamStateDim);
  y0(1) = INTERVAL(0.0);
  y0(2) = angle;
  y0(3) = velocity;
  // The vector counts from 1 and the template's arrays from 0: components 4 and 5 are y[3] and
  // y[4] there.
  y0(4) = p.damping;
  y0(5) = p.forcing;
  SetInitCond(y0);
  LoadTimes(this, param);
}

PendulumTaylGenODE::PendulumTaylGenODE() : TAYLOR_ODE_TAD(3, PendulumTemplate<TINTERVAL>) {}
PendulumTaylGenODE::~PendulumTaylGenODE() = default;

PendulumTaylGenVAR::PendulumTaylGenVAR() : TAYLOR_VAR_TAD(3, PendulumTemplate<TFINTERVAL>) {}
PendulumTaylGenVAR::~PendulumTaylGenVAR() = default;
