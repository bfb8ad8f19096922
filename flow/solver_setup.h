// The solver objects of the run, built once by Init and never replaced.
#pragma once

#include "flow/pendulum.h"
#include "flow/taylor_expansion.h"
#include "flow/vode_solver.h"

class SOLVER_2 : public VODE_SOLVER {
 public:
  using VODE_SOLVER::VODE_SOLVER;
  ~SOLVER_2() override;
};

extern Pendulum* ODE;
extern TAYLOR_EXPANSION<PendulumTaylGenODE, PendulumTaylGenVAR>* DataRepr;
extern SOLVER_2* Solver;
