// ODE_NUMERIC: an initial-value problem y' = f(y) for the validated solver:
// dimension, right-hand side over intervals, name, initial box, start and end
// time, tolerances, and the latest solution the solver reached (its first
// three components). The solver takes the right-hand side from its tapes; f
// is kept for callers that evaluate the system over plain intervals.
#pragma once

#include <string>

#include "flow/solution.h"
#include "interval/interval_vector.h"

class ODE_NUMERIC {
 public:
  using Rhs = void (*)(INTERVAL* yp, const INTERVAL* y);

  ODE_NUMERIC(int n, Rhs f, const std::string& name);
  virtual ~ODE_NUMERIC();
  // Loads the problem data selected by param; the base problem has none.
  virtual void LoadProblemParam(int param);

  void SetInitCond(const INTERVAL_VECTOR& y0);
  void SetT0(double t0) { t0_ = t0; }
  void SetTend(double tend) { tend_ = tend; }

  int GetSize() const { return n_; }
  const std::string& GetName() const { return name_; }
  Rhs GetRhs() const { return rhs_; }
  double GetT0() const { return t0_; }
  double GetTend() const { return tend_; }
  const INTERVAL_VECTOR& GetInitCond() const { return y0_; }

  // Latest solution: time reached and enclosure there (set by the solver).
  const SOLUTION* GetSolution() const { return &solution_; }
  void SetSolution(const SOLUTION& s) { solution_ = s; }

  double atol = 1e-12;
  double rtol = 1e-12;

 private:
  int n_;
  Rhs rhs_;
  std::string name_;
  INTERVAL_VECTOR y0_;
  double t0_ = 0.0;
  double tend_ = 0.0;
  SOLUTION solution_;
};
