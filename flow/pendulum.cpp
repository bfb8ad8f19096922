#include "flow/pendulum.h"

thread_local INTERVAL Y_2;
thread_local INTERVAL Y_3;

void SetY(INTERVAL y2, INTERVAL y3) {
  Y_2 = y2;
  Y_3 = y3;
}

Pendulum::Pendulum() : ODE_NUMERIC(3, PendulumTemplate<INTERVAL>, "Pendulum System") {}
Pendulum::~Pendulum() = default;

void Pendulum::LoadProblemParam(int param) {
  INTERVAL_VECTOR y0(3);
  y0(1) = INTERVAL(0.0);
  y0(2) = Y_2;
  y0(3) = Y_3;
  SetInitCond(y0);
  atol = 1e-14;
  rtol = 0.0;
  if (param == 1) {
    SetT0(0.0);
    SetTend(2.0);
  } else if (param == 2) {
    SetT0(0.0);
    SetTend(-2.0);
  }
}

PendulumTaylGenODE::PendulumTaylGenODE() : TAYLOR_ODE_TAD(3, PendulumTemplate<TINTERVAL>) {}
PendulumTaylGenODE::~PendulumTaylGenODE() = default;

PendulumTaylGenVAR::PendulumTaylGenVAR() : TAYLOR_VAR_TAD(3, PendulumTemplate<TFINTERVAL>) {}
PendulumTaylGenVAR::~PendulumTaylGenVAR() = default;
