// The solver objects of the run, built once per thread by Init and never
// replaced.
#pragma once

#include "flow/pendulum.h"
#include "flow/taylor_expansion.h"
#include "flow/vode_solver.h"

class SOLVER_2 : public VODE_SOLVER {
 public:
  using VODE_SOLVER::VODE_SOLVER;
  ~SOLVER_2() override;
};

// One set per thread: each thread that maps boxes builds its own with Init.
extern thread_local Pendulum* ODE;
extern thread_local TAYLOR_EXPANSION<PendulumTaylGenODE, PendulumTaylGenVAR>* DataRepr;
extern thread_local SOLVER_2* Solver;
