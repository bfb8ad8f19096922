// VODE_SOLVER: constant-order, variable-step validated integrator. Each step
// finds an a priori enclosure over the step (HOE), then a tight enclosure at
// its end by the interval Hermite-Obreschkoff method (IHO) kept as a Lohner
// set with QR re-basis. Every accepted step appends one SOLUTION record to
// Solutions: of the first three state components (phase, angle, velocity),
// whatever the dimension N of the problem. VODE_SOLVER is the solver of the
// three-dimensional pendulum.
#pragma once

#include <algorithm>
#include <cstddef>

#include "flow/ode_numeric.h"
#include "flow/solver_parts.h"
#include "flow/step_stages.h"
#include "flow/taylor_expansion.h"

template <std::size_t N>
class VodeSolverN {
 public:
  // The problem must have dimension N; the parts may be shared by solvers.
  VodeSolverN(ODE_NUMERIC* ode, TaylorDataReprN<N>* data, CONST_ORDER* order, VAR_STEP_CTRL* step, HOE* hoe,
              IHO* iho);
  // Integrates the problem to t. With cont false it restarts from the initial
  // condition at the problem's start time. Stops early (after a message on
  // the error stream) when a step cannot be validated or the step budget is
  // spent. Always writes the integration report to standard output.
  virtual void IntegrateTo(double t, bool cont);
  virtual ~VodeSolverN();
  // Resets flags-independent state: statistics and the current set.
  virtual void InitSolver();

  SOLVER_FLAGS& GetFlags() { return flags_; }
  const SOLVER_STATS& GetStats() const { return stats_; }

  // Plots of the latest integration from the step records. Without a file
  // they would go to an on-screen plotting program, which this system does
  // not have, so nothing is shown; with a file they are written as EPS.
  void DisplayStepSize(const char* file = nullptr) const;
  void DisplaySolution(int component, const char* file = nullptr) const;
  void DisplayPhase(int cx, int cy, const char* file = nullptr) const;

  // Why the latest step failed.
  enum class StepFailure { kNone, kAPrioriEnclosure, kFirstEnclosureTooWide, kSingularJacobian, kInconsistent };
  // The cause as the failure message names it.
  static const char* FailureText(StepFailure why);
  // One validated step from the current set towards tend (for tests). A
  // positive trial_step replaces the step-size estimate. False when the step
  // cannot be validated (reason in LastFailure).
  bool Step(double tend, double trial_step = 0.0);
  StepFailure LastFailure() const { return failure_; }
  double GetTcur() const { return tcur_; }
  const LohnerSetN<N>& GetSet() const { return set_; }

 private:
  // The step's end time, its length as an interval holding the exact
  // difference of the two double times with its powers, the a priori
  // enclosure B over it and the coefficient (y)_(p+q+1) over B of the
  // truncation error.
  struct StepSpan {
    double t_next = 0.0;
    INTERVAL H;
    INTERVAL hp[kTaylorCapacity + 2];
    IVec<N> B;
    IVec<N> rem;
  };
  // Orders of the point series for the trial step and the predictor.
  int SeriesOrder() const { return std::max(order_->GetOrder(), iho_->GetMethodOrder()); }
  // The series through the centre and over the start set (kept from the
  // previous step where they still serve).
  void StartSeries();
  // The a priori enclosure for the trial step h, redone shorter while the
  // truncation error it gives is too wide for the set (unless imposed);
  // false when the step control gives up.
  bool ValidatedSpan(double tend, double h, bool imposed, StepSpan* span);
  // Fits the trial step h to tend and halves it until the a priori enclosure
  // validates; false when the step control gives up.
  bool APrioriEnclosure(double tend, double h, const IVec<N>* at_box, StepSpan* span);
  bool Fail(StepFailure why);
  // VAR_STEP_CTRL::ErrorFit for the truncation error ErrorFactor h^m rem of
  // the step (h_to_m = h^m) against the current set.
  double TruncationFit(const INTERVAL& h_to_m, const IVec<N>& rem) const;
  // Records the step and makes next the current set.
  void Accept(const LohnerSetN<N>& next, double t_next, const IVec<N>& B);
  // Orders of the variational series over a box: values for the a priori
  // enclosure and the Hermite-Obreschkoff sums, Jacobians for both sums.
  int VarValueOrder() const { return std::max(hoe_->GetOrder(), VarDerivOrder()); }
  int VarDerivOrder() const { return std::max(iho_->GetP(), iho_->GetQ()); }
  void WriteReport() const;
  void WriteSteps(size_t first) const;

  ODE_NUMERIC* ode_;
  TaylorDataReprN<N>* data_;
  CONST_ORDER* order_;
  VAR_STEP_CTRL* step_;
  HOE* hoe_;
  IHO* iho_;
  SOLVER_FLAGS flags_;
  SOLVER_STATS stats_;

  double t0_ = 0.0;
  double tcur_ = 0.0;
  IVec<N> init_box_{};
  LohnerSetN<N> set_;
  StepFailure failure_ = StepFailure::kNone;
  // The variational generator holds the series over var_box_ (left by the
  // latest accepted step).
  bool var_over_ = false;
  IVec<N> var_box_{};
  // The point generator holds the series through the current centre (left
  // by the latest accepted step at its predictor).
  bool at_u_held_ = false;
  // Longest trial step the latest step's truncation error allows.
  double step_limit_ = INFINITY;
};

using VODE_SOLVER = VodeSolverN<kStateDim>;
