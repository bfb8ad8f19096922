// The validated solver with the standard parts (series order 17, p = q = 8)
// on a small three-dimensional system, for single steps of imposed length
// from a start box.
#pragma once

#include "flow/solution.h"
#include "flow/solver_parts.h"
#include "flow/taylor_expansion.h"
#include "flow/vode_solver.h"

template <class ODEGen, class VARGen>
class ImposedStepSolver {
 public:
  ImposedStepSolver(ODE_NUMERIC::Rhs f, const IVec3& start, double t0, int hess_order = IHO::kDefaultHessOrder)
      : ode_(3, f, "imposed step"), iho_(8, 8, hess_order) {
    VnodeInit();
    INTERVAL_VECTOR y0(3);
    for (int i = 0; i < 3; ++i) y0(i + 1) = start[i];
    ode_.SetInitCond(y0);
    ode_.SetT0(t0);
    ode_.SetTend(t0 + 10.0);
    ode_.atol = 1e-14;
    ode_.rtol = 0.0;
    solver_.InitSolver();
    Solutions.clear();
  }
  // One step of imposed length h; false when the solver refuses it.
  bool Step(double h) {
    rounding::RoundUpward up;
    return solver_.Step(ode_.GetTend(), h);
  }
  const IVec3& Box() const { return solver_.GetSet().box; }
  double Tcur() const { return solver_.GetTcur(); }

 private:
  ODE_NUMERIC ode_;
  TAYLOR_EXPANSION<ODEGen, VARGen> data_;
  CONST_ORDER order_{17};
  VAR_STEP_CTRL step_;
  HOE hoe_{40};
  IHO iho_;
  VODE_SOLVER solver_{&ode_, &data_, &order_, &step_, &hoe_, &iho_};
};
