/*
 * Sets up the base problem and stops, through FlowFatalError, on an unsupported dimension or an
 * initial box that does not match it. The solution held is a zero filler until the solver calls
 * SetSolution.
 */
#include "flow/ode_numeric.h"

#include "flow/taylor_ctrl.h"

namespace {
SOLUTION::State ZeroState() { return SOLUTION::State{}; }
}  // namespace

ODE_NUMERIC::ODE_NUMERIC(int n, Rhs f, const std::string& name)
    : n_(n), rhs_(f), name_(name), y0_(n), solution_(INTERVAL(0.0), INTERVAL(0.0), ZeroState(), ZeroState()) {
  if (n != kStateDim && n != kParamStateDim) FlowFatalError("ODE_NUMERIC: the solver handles dimensions 3 and 5 only");
}

ODE_NUMERIC::~ODE_NUMERIC() = default;

void ODE_NUMERIC::LoadProblemParam(int) {}

void ODE_NUMERIC::SetInitCond(const INTERVAL_VECTOR& y0) {
  if (Dimension(y0) != n_) FlowFatalError("ODE_NUMERIC: initial condition of the wrong dimension");
  y0_ = y0;
}
