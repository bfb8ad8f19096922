// A tape of the right-hand side f of y' = f(y), recorded once from one
// evaluation of a templated right-hand side over the handle types TINTERVAL
// (coefficients are intervals) or TFINTERVAL (coefficients carry gradients).
// The handles hold only a node number; the tape holds the operations in
// evaluation order. Constants are plain INTERVALs stored in their nodes.
#pragma once

#include "flow/state_dim.h"
#include "flow/finterval.h"
#include "flow/taylor_ctrl.h"
#include "interval/interval.h"

enum class TapeOp : unsigned char {
  kVariable,    // state component
  kConstant,    // c
  kConstTimes,  // c * a
  kTimesConst,  // a * c
  kNegate,      // c * a or a * c with c exactly -1: -a, exact
  kAdd,         // a + b
  kSub,         // a - b
  kMul,         // a * b (series product)
  kSin,         // sin a; the node also keeps the series of cos a
  kCos,         // cos a; the node also keeps the series of sin a
};

struct TapeNode {
  TapeOp op = TapeOp::kConstant;
  int a = -1;
  int b = -1;
  INTERVAL c;
};

class TaylorTape {
 public:
  // The pendulum takes 13 nodes, with its parameters as state components 16.
  static constexpr int kCapacity = 20;

  int dim = 0;
  int size = 0;
  TapeNode nodes[kCapacity];
  int output[kMaxStateDim] = {-1, -1, -1, -1, -1};  // node of each component of f
  // Node i is affine in time: its series has no coefficient beyond order 1
  // (a constant, a component whose derivative is a constant, and constant
  // multiples, sums and differences of such nodes).
  bool affine[kCapacity] = {};

  // Appends a node to the tape being recorded; the handle operations use it.
  static int Append(TapeOp op, int a, int b, const INTERVAL& c);

  // Records f over handles of type Handle into this tape. The variables are
  // nodes 0..n-1.
  template <class Handle>
  void Record(int n, void (*f)(Handle*, const Handle*)) {
    RecordWith<Handle>(n, f);
  }
  // The same for any callable f(Handle* yp, const Handle* y), e.g. one that
  // holds the constants of the right-hand side: they enter the tape as the
  // constants of its nodes while it is recorded, and nothing of f is kept.
  template <class Handle, class F>
  void RecordWith(int n, const F& f);

 private:
  void MarkAffineNodes();

  static thread_local TaylorTape* recording_;
};

template <class Coef>
class TaylorHandle {
 public:
  TaylorHandle() = default;
  // A constant, e.g. yp[0] = pi.
  TaylorHandle(const INTERVAL& c) : node(TaylorTape::Append(TapeOp::kConstant, -1, -1, c)) {}  // NOLINT
  TaylorHandle& operator=(const INTERVAL& c) {
    node = TaylorTape::Append(TapeOp::kConstant, -1, -1, c);
    return *this;
  }
  static TaylorHandle AtNode(int n) {
    TaylorHandle h;
    h.node = n;
    return h;
  }
  int node = -1;
};

using TINTERVAL = TaylorHandle<INTERVAL>;
using TFINTERVAL = TaylorHandle<FINTERVAL>;

// A product with the point -1 is a negation, which is exact: recorded as such
// (the constant stays in the node).
inline bool IsMinusOne(const INTERVAL& c) { return c.inf == -1.0 && c.sup == -1.0; }
template <class C>
TaylorHandle<C> operator*(const INTERVAL& c, const TaylorHandle<C>& a) {
  const TapeOp op = IsMinusOne(c) ? TapeOp::kNegate : TapeOp::kConstTimes;
  return TaylorHandle<C>::AtNode(TaylorTape::Append(op, a.node, -1, c));
}
template <class C>
TaylorHandle<C> operator*(const TaylorHandle<C>& a, const INTERVAL& c) {
  const TapeOp op = IsMinusOne(c) ? TapeOp::kNegate : TapeOp::kTimesConst;
  return TaylorHandle<C>::AtNode(TaylorTape::Append(op, a.node, -1, c));
}
template <class C>
TaylorHandle<C> operator*(const TaylorHandle<C>& a, const TaylorHandle<C>& b) {
  return TaylorHandle<C>::AtNode(TaylorTape::Append(TapeOp::kMul, a.node, b.node, INTERVAL()));
}
template <class C>
TaylorHandle<C> operator+(const TaylorHandle<C>& a, const TaylorHandle<C>& b) {
  return TaylorHandle<C>::AtNode(TaylorTape::Append(TapeOp::kAdd, a.node, b.node, INTERVAL()));
}
template <class C>
TaylorHandle<C> operator-(const TaylorHandle<C>& a, const TaylorHandle<C>& b) {
  return TaylorHandle<C>::AtNode(TaylorTape::Append(TapeOp::kSub, a.node, b.node, INTERVAL()));
}
template <class C>
TaylorHandle<C> Sin(const TaylorHandle<C>& a) {
  return TaylorHandle<C>::AtNode(TaylorTape::Append(TapeOp::kSin, a.node, -1, INTERVAL()));
}
template <class C>
TaylorHandle<C> Cos(const TaylorHandle<C>& a) {
  return TaylorHandle<C>::AtNode(TaylorTape::Append(TapeOp::kCos, a.node, -1, INTERVAL()));
}

template <class Handle, class F>
void TaylorTape::RecordWith(int n, const F& f) {
  if (n < 1 || n > kMaxStateDim) FlowFatalError("TaylorTape: dimension out of range");
  TaylorTape* outer = recording_;
  recording_ = this;
  dim = n;
  size = 0;
  Handle y[kMaxStateDim], yp[kMaxStateDim];
  for (int i = 0; i < n; ++i) y[i] = Handle::AtNode(Append(TapeOp::kVariable, i, -1, INTERVAL()));
  f(yp, y);
  for (int i = 0; i < n; ++i) {
    if (yp[i].node < 0) FlowFatalError("TaylorTape: right-hand side left a component unset");
    output[i] = yp[i].node;
  }
  recording_ = outer;
  MarkAffineNodes();
}
