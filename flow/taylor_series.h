// Taylor coefficients of the solution of y' = f(y) through a given initial
// value, evaluated order by order from a recorded tape of f into fixed-size
// arrays: coefficient n of every tape node needs only coefficients <= n of
// its operands, and (y)_{n+1} = (f(y))_n / (n+1).
#pragma once

#include "flow/taylor_ctrl.h"
#include "flow/taylor_kernels.h"
#include "flow/taylor_tape.h"

template <class Coef>
class TapeTaylorSeries {
 public:
  static constexpr int kTerms = kTaylorCapacity + 1;

  explicit TapeTaylorSeries(const TaylorTape& tape) : tape_(tape) {}

  // Coefficients (y)_0 .. (y)_order of the solution with y(0) = y0.
  void Generate(const Coef* y0, int order) {
    Start(y0, order);
    for (int n = 0; n < order; ++n) {
      EvalOrder(n);
      SetNextTerm(n);
    }
    order_ = order;
  }

  // The same in steps, for evaluators that interleave more work per order:
  // Start, then for n = 0..order-1: EvalOrder(n), SetNextTerm(n).
  void Start(const Coef* y0, int order) {
    if (order < 0 || order > TAYLOR_CTRL::GetMaxOrder()) FlowFatalError("Taylor series: order above the maximum");
    for (int c = 0; c < tape_.dim; ++c) val_[c][0] = y0[c];
    for (int i = 0; i < tape_.size; ++i) const_[i] = TapeConstant<Coef>::Of(tape_.nodes[i].c);
    order_ = order;
  }
  // Order n of every node; the variables must hold orders 0..n.
  void EvalOrder(int n) {
    for (int i = tape_.dim; i < tape_.size; ++i) EvalNode(i, n);
  }
  // (y)_{n+1} = (f)_n / (n+1).
  void SetNextTerm(int n) {
    const double scale = static_cast<double>(n + 1);
    for (int c = 0; c < tape_.dim; ++c) val_[c][n + 1] = val_[tape_.output[c]][n] / scale;
  }

  int Order() const { return order_; }
  int Dim() const { return tape_.dim; }
  const TaylorTape& Tape() const { return tape_; }
  // (y_c)_i, component c from 0.
  const Coef& Term(int i, int c) const { return val_[c][i]; }
  // Series of node i, and of the other half of a sin/cos node.
  const Coef* NodeSeries(int i) const { return val_[i]; }
  const Coef* PairSeries(int i) const { return aux_[i]; }

 private:
  void EvalNode(int i, int n) {
    const TapeNode& node = tape_.nodes[i];
    Coef* v = val_[i];
    switch (node.op) {
      case TapeOp::kVariable:
        break;
      case TapeOp::kConstant:
        v[n] = n == 0 ? Coef(const_[i]) : Coef(TapeConstant<Coef>::Of(INTERVAL(0.0)));
        break;
      case TapeOp::kConstTimes:
        v[n] = const_[i] * val_[node.a][n];
        break;
      case TapeOp::kTimesConst:
        v[n] = val_[node.a][n] * const_[i];
        break;
      case TapeOp::kNegate:
        v[n] = -val_[node.a][n];
        break;
      case TapeOp::kAdd:
        v[n] = val_[node.a][n] + val_[node.b][n];
        break;
      case TapeOp::kSub:
        v[n] = val_[node.a][n] - val_[node.b][n];
        break;
      case TapeOp::kMul:
        if (tape_.affine[node.a])
          v[n] = AffineProductTerm(val_[node.a], val_[node.b], n);
        else if (tape_.affine[node.b])
          v[n] = AffineProductTerm(val_[node.b], val_[node.a], n);
        else
          v[n] = ProductTerm(val_[node.a], val_[node.b], n);
        break;
      case TapeOp::kSin:
        if (tape_.affine[node.a])
          AffineSinCosTerm(val_[node.a], v, aux_[i], n);
        else
          SinCosTerm(val_[node.a], scaled_[i], v, aux_[i], n);
        break;
      case TapeOp::kCos:
        if (tape_.affine[node.a])
          AffineSinCosTerm(val_[node.a], aux_[i], v, n);
        else
          SinCosTerm(val_[node.a], scaled_[i], aux_[i], v, n);
        break;
    }
  }

  using Constant = decltype(TapeConstant<Coef>::Of(INTERVAL()));

  const TaylorTape& tape_;
  int order_ = -1;
  Constant const_[TaylorTape::kCapacity];  // the nodes' constants in the coefficient type
  Coef val_[TaylorTape::kCapacity][kTerms];
  Coef aux_[TaylorTape::kCapacity][kTerms];     // the other half of a sin/cos pair
  Coef scaled_[TaylorTape::kCapacity][kTerms];  // j (u)_j of a sin/cos argument
};
