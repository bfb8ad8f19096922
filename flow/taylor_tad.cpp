#include "flow/taylor_tad.h"

namespace {

template <class Series>
INTERVAL_VECTOR HornerSum(const Series& s, const INTERVAL& h, int order, int n) {
  INTERVAL_VECTOR r(n);
  for (int c = 0; c < n; ++c) {
    INTERVAL acc = s(order, c);
    for (int i = order - 1; i >= 0; --i) acc = acc * h + s(i, c);
    r(c + 1) = acc;
  }
  return r;
}

}  // namespace

TAYLOR_ODE_TAD::TAYLOR_ODE_TAD(int n, Rhs f) { tape_.Record(n, f); }
TAYLOR_ODE_TAD::~TAYLOR_ODE_TAD() = default;

void TAYLOR_ODE_TAD::GenerateTerms(const INTERVAL_VECTOR& y, int order) {
  if (Dimension(y) != tape_.dim) FlowFatalError("TAYLOR_ODE_TAD: initial value of the wrong dimension");
  INTERVAL y0[TaylorTape::kMaxDim];
  for (int c = 0; c < tape_.dim; ++c) y0[c] = y(c + 1);
  Generate(y0, order);
}

INTERVAL_VECTOR TAYLOR_ODE_TAD::SumTerms(const INTERVAL& h, int order) {
  return HornerSum([this](int i, int c) { return Term(i, c); }, h, order, tape_.dim);
}

INTERVAL_VECTOR TAYLOR_ODE_TAD::GetOneTerm(int i) {
  INTERVAL_VECTOR r(tape_.dim);
  for (int c = 0; c < tape_.dim; ++c) r(c + 1) = Term(i, c);
  return r;
}

TAYLOR_VAR_TAD::TAYLOR_VAR_TAD(int n, Rhs f) {
  tape_.Record(n, f);
  if (n > FINTERVAL::kGrad) FlowFatalError("TAYLOR_VAR_TAD: dimension above the gradient size");
}
TAYLOR_VAR_TAD::~TAYLOR_VAR_TAD() = default;

FINTERVAL TAYLOR_VAR_TAD::Term(int i, int c) const {
  FINTERVAL r(Value(i, c));
  for (int k = 0; k < tape_.dim; ++k) r.d[k] = Jacobian(i, c, k);
  return r;
}

void TAYLOR_VAR_TAD::GenerateTerms(const INTERVAL_VECTOR& y, int order) {
  if (Dimension(y) != tape_.dim) FlowFatalError("TAYLOR_VAR_TAD: initial value of the wrong dimension");
  INTERVAL y0[TaylorTape::kMaxDim];
  for (int c = 0; c < tape_.dim; ++c) y0[c] = y(c + 1);
  Generate(y0, order);
}

INTERVAL_VECTOR TAYLOR_VAR_TAD::SumTerms(const INTERVAL& h, int order) {
  return HornerSum([this](int i, int c) { return Value(i, c); }, h, order, tape_.dim);
}

INTERVAL_VECTOR TAYLOR_VAR_TAD::GetOneTerm(int i) {
  INTERVAL_VECTOR r(tape_.dim);
  for (int c = 0; c < tape_.dim; ++c) r(c + 1) = Value(i, c);
  return r;
}
