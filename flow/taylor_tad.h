// Taylor-coefficient generators: TAYLOR_ODE_TAD gives the coefficients of the
// solution through an interval initial value, TAYLOR_VAR_TAD in addition the
// coefficients of the variational equation, d(y)_i / dy(0), seeded with the
// identity at order 0. Each records its right-hand side once, at
// construction (or when Record is called), and evaluates the tape to the
// order asked for. TaylorVarTadN<N> keeps gradients of size N;
// TAYLOR_VAR_TAD is the one of the three-dimensional pendulum.
#pragma once

#include <cstddef>

#include "flow/taylor_series.h"
#include "flow/taylor_tape.h"
#include "flow/variational_series.h"
#include "interval/interval_vector.h"

class TAYLOR_ODE_TAD {
 public:
  using Rhs = void (*)(TINTERVAL*, const TINTERVAL*);

  TAYLOR_ODE_TAD(int n, Rhs f);
  // A generator whose tape is recorded by Record.
  TAYLOR_ODE_TAD() = default;
  virtual ~TAYLOR_ODE_TAD();
  // Records the tape anew from f(yp, y) over TINTERVAL handles; the series
  // are evaluated from it from the next Generate on.
  template <class F>
  void Record(int n, const F& f) {
    tape_.RecordWith<TINTERVAL>(n, f);
  }
  // Coefficients 0..order of the solutions through the box y (dimension n).
  virtual void GenerateTerms(const INTERVAL_VECTOR& y, int order);
  // sum_{i=0..order} h^i (y)_i, by Horner's rule.
  virtual INTERVAL_VECTOR SumTerms(const INTERVAL& h, int order);
  // (y)_i.
  virtual INTERVAL_VECTOR GetOneTerm(int i);

  // The same without vectors, for the integrator: y holds n intervals.
  void Generate(const INTERVAL* y, int order) { series_.Generate(y, order); }
  // (y_c)_i, c from 0.
  const INTERVAL& Term(int i, int c) const { return series_.Term(i, c); }
  int GetSize() const { return tape_.dim; }

  // The same series in plain doubles through a point y (approximations only:
  // for the step-size estimate and the predictor, never for an enclosure).
  void GenerateApprox(const double* y, int order) { approx_.Generate(y, order); }
  double ApproxTerm(int i, int c) const { return approx_.Term(i, c); }

 private:
  TaylorTape tape_;
  TapeTaylorSeries<INTERVAL> series_{tape_};
  TapeTaylorSeries<double> approx_{tape_};
};

template <std::size_t N>
class TaylorVarTadN {
 public:
  static constexpr std::size_t kDim = N;
  using Rhs = void (*)(TFINTERVAL*, const TFINTERVAL*);

  TaylorVarTadN(int n, Rhs f);
  // A generator whose tape is recorded by Record.
  TaylorVarTadN() = default;
  virtual ~TaylorVarTadN();
  // Records the tape anew from f(yp, y) over TFINTERVAL handles (n <= N).
  template <class F>
  void Record(int n, const F& f) {
    if (n > static_cast<int>(N)) FlowFatalError("TAYLOR_VAR_TAD: dimension above the gradient size");
    tape_.RecordWith<TFINTERVAL>(n, f);
  }
  // Coefficients 0..order of the solutions through the box y, with the
  // derivatives of each with respect to the initial value.
  virtual void GenerateTerms(const INTERVAL_VECTOR& y, int order);
  // sum_{i=0..order} h^i (y)_i of the values.
  virtual INTERVAL_VECTOR SumTerms(const INTERVAL& h, int order);
  // Values (y)_i.
  virtual INTERVAL_VECTOR GetOneTerm(int i);

  // Values to `order`, derivatives to deriv_order (default: order).
  void Generate(const INTERVAL* y, int order) { series_.Generate(y, order, order); }
  void Generate(const INTERVAL* y, int order, int deriv_order) { series_.Generate(y, order, deriv_order); }
  // The same with second derivatives to hess_order (<= deriv_order).
  void Generate(const INTERVAL* y, int order, int deriv_order, int hess_order) {
    series_.Generate(y, order, deriv_order, hess_order);
  }
  // (y_c)_i and d(y_c)_i / d y_k(0), components from 0.
  const INTERVAL& Value(int i, int c) const { return series_.Value(i, c); }
  const INTERVAL& Jacobian(int i, int c, int k) const { return series_.Deriv(i, c, k); }
  // d^2(y_c)_i / d y_k(0) d y_l(0), for i up to the latest hess_order.
  const INTERVAL& Hessian(int i, int c, int k, int l) const { return series_.Hessian(i, c, k, l); }
  // Both together: Term(i, c).v = (y_c)_i, Term(i, c).d[k] = d(y_c)_i / d y_k(0).
  FIntervalN<N> Term(int i, int c) const;
  int GetSize() const { return tape_.dim; }
  const TaylorTape& Tape() const { return tape_; }

 private:
  TaylorTape tape_;
  TapeVariationalSeriesN<N> series_{tape_};
};

using TAYLOR_VAR_TAD = TaylorVarTadN<kStateDim>;
