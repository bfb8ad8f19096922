// The solver objects of the calling thread's default-parameter flow map, set
// by Init and never replaced: a thin layer over its PeriodMap, for the code
// and tests that drive the three-dimensional solver directly.
#pragma once

#include "flow/pendulum.h"
#include "flow/taylor_expansion.h"
#include "flow/vode_solver.h"

extern thread_local Pendulum* ODE;
extern thread_local VODE_SOLVER* Solver;
