// y2' = y2^2 (with y1' = 1, y3' = 0): from y2(0) = 1 the solution 1 / (1 - t)
// leaves every bound at t = 1, so no enclosure may reach past it.
#pragma once

#include "flow/taylor_tad.h"
#include "interval/interval.h"

template <class T>
void BlowUpTemplate(T* yp, const T* y) {
  yp[0] = INTERVAL(1.0);
  yp[1] = y[1] * y[1];
  yp[2] = INTERVAL(0.0);
}

struct BlowUpODE : TAYLOR_ODE_TAD {
  BlowUpODE() : TAYLOR_ODE_TAD(3, BlowUpTemplate<TINTERVAL>) {}
};

struct BlowUpVAR : TAYLOR_VAR_TAD {
  BlowUpVAR() : TAYLOR_VAR_TAD(3, BlowUpTemplate<TFINTERVAL>) {}
};
