/*
 * Puts the INTERVAL_VECTOR interface over the array-based series generators. Generating copies the
 * box from 1-based vector components into a 0-based array and evaluates the recorded tape. Summing
 * and reading then only look up stored coefficients, so they need an earlier generation to at
 * least the order they ask for. The interval and the variational generator share the same helpers,
 * each passing its own coefficient accessor as a lambda.
 */
#include "flow/taylor_tad.h"

#include <string>

namespace {

// The vector interface of both generators over their coefficient accessor
// term(i, c) (component c from 0).

// Copies the initial value into an array; a wrong dimension ends the run.
void InitialValue(const INTERVAL_VECTOR& y, int n, const char* who, INTERVAL* y0) {
  if (Dimension(y) != n) FlowFatalError((std::string(who) + ": initial value of the wrong dimension").c_str());
  for (int c = 0; c < n; ++c) y0[c] = y(c + 1);
}

template <class Term>
INTERVAL_VECTOR HornerSum(const Term& term, const INTERVAL& h, int order, int n) {
  INTERVAL_VECTOR r(n);
  for (int c = 0; c < n; ++c) {
    // Starts from the highest coefficient: order 2 gives ((y)_2 * h + (y)_1) * h + (y)_0. For
    // order 0 the loop does not run and the sum is (y)_0.
    INTERVAL acc = term(order, c);
    for (int i = order - 1; i >= 0; --i) acc = acc * h + term(i, c);
    r(c + 1) = acc;
  }
  return r;
}

template <class Term>
INTERVAL_VECTOR OneTerm(const Term& term, int i, int n) {
  INTERVAL_VECTOR r(n);
  for (int c = 0; c < n; ++c) r(c + 1) = term(i, c);
  return r;
}

}  // namespace

TAYLOR_ODE_TAD::TAYLOR_ODE_TAD(int n, Rhs f) { tape_.Record(n, f); }
TAYLOR_ODE_TAD::~TAYLOR_ODE_TAD() = default;

void TAYLOR_ODE_TAD::GenerateTerms(const INTERVAL_VECTOR& y, int order) {
  // Sized for the largest dimension a tape accepts; only the first dim entries are set and read.
  INTERVAL y0[kMaxStateDim];
  InitialValue(y, tape_.dim, "TAYLOR_ODE_TAD", y0);
  Generate(y0, order);
}

INTERVAL_VECTOR TAYLOR_ODE_TAD::SumTerms(const INTERVAL& h, int order) {
  return HornerSum([this](int i, int c) { return Term(i, c); }, h, order, tape_.dim);
}

INTERVAL_VECTOR TAYLOR_ODE_TAD::GetOneTerm(int i) {
  return OneTerm([this](int j, int c) { return Term(j, c); }, i, tape_.dim);
}

template <std::size_t N>
TaylorVarTadN<N>::TaylorVarTadN(int n, Rhs f) {
  // Goes through the class's own Record, which compares n with N before the tape is recorded.
  Record(n, f);
}
template <std::size_t N>
TaylorVarTadN<N>::~TaylorVarTadN() = default;

template <std::size_t N>
FIntervalN<N> TaylorVarTadN<N>::Term(int i, int c) const {
  FIntervalN<N> r(Value(i, c));
  // Fills the first dim gradient entries only; any others stay as the constructor left them.
  for (int k = 0; k < tape_.dim; ++k) r.d[k] = Jacobian(i, c, k);
  return r;
}

template <std::size_t N>
void TaylorVarTadN<N>::GenerateTerms(const INTERVAL_VECTOR& y, int order) {
  INTERVAL y0[kMaxStateDim];
  InitialValue(y, tape_.dim, "TAYLOR_VAR_TAD", y0);
  Generate(y0, order);
}

template <std::size_t N>
INTERVAL_VECTOR TaylorVarTadN<N>::SumTerms(const INTERVAL& h, int order) {
  return HornerSum([this](int i, int c) { return Value(i, c); }, h, order, tape_.dim);
}

template <std::size_t N>
INTERVAL_VECTOR TaylorVarTadN<N>::GetOneTerm(int i) {
  return OneTerm([this](int j, int c) { return Value(j, c); }, i, tape_.dim);
}

template class TaylorVarTadN<kStateDim>;
template class TaylorVarTadN<kParamStateDim>;
