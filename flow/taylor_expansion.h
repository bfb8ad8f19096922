// The Taylor data representation of the solver: three solution generators
// (for the point solution, the remainder term and the interval solution, in
// this order), one variational generator for series over boxes and one for
// series through single points.
#pragma once

#include <memory>

#include "flow/taylor_tad.h"

class TAYLOR_DATA_REPR {
 public:
  virtual ~TAYLOR_DATA_REPR() = default;
  TAYLOR_ODE_TAD& PointSolution() { return *ode_[0]; }
  TAYLOR_ODE_TAD& Remainder() { return *ode_[1]; }
  TAYLOR_ODE_TAD& IntervalSolution() { return *ode_[2]; }
  TAYLOR_VAR_TAD& Variational() { return *var_; }
  TAYLOR_VAR_TAD& PointVariational() { return *point_var_; }

 protected:
  std::unique_ptr<TAYLOR_ODE_TAD> ode_[3];
  std::unique_ptr<TAYLOR_VAR_TAD> var_;
  std::unique_ptr<TAYLOR_VAR_TAD> point_var_;
};

template <class ODEGen, class VARGen>
class TAYLOR_EXPANSION : public TAYLOR_DATA_REPR {
 public:
  TAYLOR_EXPANSION() {
    for (auto& g : ode_) g = std::make_unique<ODEGen>();
    var_ = std::make_unique<VARGen>();
    point_var_ = std::make_unique<VARGen>();
  }
};
