#include "flow/flow_map.h"

#include <ostream>

#include "flow/flow_streams.h"
#include "flow/solution.h"
#include "flow/solver_setup.h"

thread_local Pendulum* ODE = nullptr;
thread_local TAYLOR_EXPANSION<PendulumTaylGenODE, PendulumTaylGenVAR>* DataRepr = nullptr;
thread_local SOLVER_2* Solver = nullptr;

SOLVER_2::~SOLVER_2() = default;

void Init() {
  if (Solver != nullptr) return;  // built once per thread
  VnodeInit();
  ODE = new Pendulum();
  DataRepr = new TAYLOR_EXPANSION<PendulumTaylGenODE, PendulumTaylGenVAR>();
  CONST_ORDER* order = new CONST_ORDER(17);
  VAR_STEP_CTRL* step = new VAR_STEP_CTRL();
  HOE* hoe = new HOE(TAYLOR_CTRL::GetMaxOrder());
  IHO* iho = new IHO(8, 8);
  Solver = new SOLVER_2(ODE, DataRepr, order, step, hoe, iho);
  Solver->GetFlags().Reset();
}

SearchingArea Map(SearchingArea box, int param, int display) {
  SetY(box(1), box(2));
  ODE->LoadProblemParam(param);
  SOLVER_FLAGS& flags = Solver->GetFlags();
  if (display != 0) {
    flags.VerboseOutput = true;
    flags.GraphOutput = true;
  } else {
    flags.VerboseOutput = false;
  }
  Solutions.clear();
  Solver->IntegrateTo(ODE->GetTend(), false);
  if (display != 0) {
    Solver->DisplayStepSize();
    for (int i = 1; i <= ODE->GetSize(); ++i) Solver->DisplaySolution(i);
    Solver->DisplayPhase(2, 3);
    Solver->DisplayPhase(2, 3, "Pendulum.eps");
  }
  const INTERVAL reached = ODE->GetSolution()->GetTcur();
  if (!(reached.inf == 2.0 && reached.sup == 2.0)) {
    FlowReportStream() << "Eroor\n";
    return SearchingArea();
  }
  const INTERVAL_VECTOR y = ODE->GetSolution()->GetTightEncl();
  return SearchingArea(y(2), y(3));
}
