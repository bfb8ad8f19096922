/*
 * Forwards boxes to PeriodMap objects held per thread, so that solvers and tapes are reused from
 * call to call. ODE and Solver only point into default_map, which owns their targets, and are null
 * until Init runs on that thread.
 */
#include "flow/flow_map.h"

#include <memory>

#include "flow/period_map.h"
#include "flow/solver_setup.h"
#include "flow/taylor_ctrl.h"

thread_local Pendulum* ODE = nullptr;
thread_local VODE_SOLVER* Solver = nullptr;

namespace {

// The calling thread's flow maps: one for the default parameters (Map), one
// for parameter boxes (MapWithParameters), each built on first use.
thread_local std::unique_ptr<PeriodMap> default_map;
thread_local std::unique_ptr<PeriodMap> parameter_map;

}  // namespace

void Init() {
  if (default_map != nullptr) return;  // built once per thread
  default_map = std::make_unique<PeriodMap>(DefaultParameters());
  ODE = default_map->PointProblem();
  Solver = default_map->PointSolver();
}

SearchingArea Map(SearchingArea box, int param, int display) {
  // default_map starts from box itself; this keeps Y_2 and Y_3 in step for a later
  // LoadProblemParam.
  SetY(box(1), box(2));
  return default_map->Map(box, param, display);
}

SearchingArea MapWithParameters(SearchingArea box, int param, int display) {
  if (Dimension(box) != 4) FlowFatalError("MapWithParameters: the box must have dimension 4");
  const PendulumParameters p{box(3), box(4)};
  if (parameter_map == nullptr)
    parameter_map = std::make_unique<PeriodMap>(p);
  else
    parameter_map->SetParameters(p);
  return parameter_map->Map(SearchingArea(box(1), box(2)), param, display);
}

std::array<double, 4> LatestWidening() {
  if (parameter_map == nullptr) return {};
  return parameter_map->Widening();
}

// Call this before the thread's next Map: Linear copies the step records from Solutions, which an
// integration by either object clears first.
LinearImage LatestLinearImage() {
  if (parameter_map == nullptr) return {};
  return parameter_map->Linear();
}
