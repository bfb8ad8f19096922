// The Taylor data representation of the solver: three solution generators
// (for the point solution, the remainder term and the interval solution, in
// this order), one variational generator for series over boxes and one for
// series through single points. TaylorDataReprN<N> has variational
// generators with gradients of size N; TAYLOR_DATA_REPR is the one of the
// three-dimensional pendulum.
#pragma once

#include <memory>

#include "flow/taylor_tad.h"

template <std::size_t N>
class TaylorDataReprN {
 public:
  static constexpr std::size_t kDim = N;

  TaylorDataReprN() = default;
  // Generators whose tapes are all recorded from f(yp, y), a callable over
  // both handle types TINTERVAL and TFINTERVAL (e.g. a generic lambda).
  template <class F>
  TaylorDataReprN(int n, const F& f) {
    for (auto& g : ode_) g = std::make_unique<TAYLOR_ODE_TAD>();
    var_ = std::make_unique<TaylorVarTadN<N>>();
    point_var_ = std::make_unique<TaylorVarTadN<N>>();
    Record(n, f);
  }
  virtual ~TaylorDataReprN() = default;

  // Records every tape anew from f (as the constructor above); the
  // generators stay the same objects.
  template <class F>
  void Record(int n, const F& f) {
    for (auto& g : ode_) g->Record(n, f);
    var_->Record(n, f);
    point_var_->Record(n, f);
  }

  TAYLOR_ODE_TAD& PointSolution() { return *ode_[0]; }
  TAYLOR_ODE_TAD& Remainder() { return *ode_[1]; }
  TAYLOR_ODE_TAD& IntervalSolution() { return *ode_[2]; }
  TaylorVarTadN<N>& Variational() { return *var_; }
  TaylorVarTadN<N>& PointVariational() { return *point_var_; }

 protected:
  std::unique_ptr<TAYLOR_ODE_TAD> ode_[3];
  std::unique_ptr<TaylorVarTadN<N>> var_;
  std::unique_ptr<TaylorVarTadN<N>> point_var_;
};

using TAYLOR_DATA_REPR = TaylorDataReprN<kStateDim>;

template <class ODEGen, class VARGen>
class TAYLOR_EXPANSION : public TaylorDataReprN<VARGen::kDim> {
 public:
  TAYLOR_EXPANSION() {
    for (auto& g : this->ode_) g = std::make_unique<ODEGen>();
    this->var_ = std::make_unique<VARGen>();
    this->point_var_ = std::make_unique<VARGen>();
  }
};
