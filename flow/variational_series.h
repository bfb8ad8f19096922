// Taylor coefficients of the solution through an interval initial value and
// of its derivatives with respect to that value (the variational equation),
// from a recorded tape. The values run through TapeTaylorSeries; the
// derivative series of each node follow order by order from the chain rule on
// whole series: D(sin a) = cos a * Da and D(cos a) = -sin a * Da as Cauchy
// products, D(a b) = a Db + b Da, D(c a) = c Da, sums termwise. Since
// d/dy(0) commutes with taking Taylor coefficients in time, the result
// encloses d(y)_i / dy(0).
//
// Optionally the second derivatives d^2(y)_i / dy_k(0) dy_l(0) follow the same
// way from the second-order chain rule: D2(sin a) = cos a * D2a - sin a *
// (Da Da^T), D2(cos a) = -sin a * D2a - cos a * (Da Da^T), D2(a b) = a D2b +
// b D2a + Da Db^T + Db Da^T, every product a Cauchy product in time. They are
// kept as the kSymEntries entries k <= l of each symmetric matrix.
//
// N is the size of the gradients (the tape's dimension at most). Components
// whose derivative is a constant, as parameters carried in the state, have
// derivative series that vanish beyond order 0; the exact-zero flags of every
// node and order skip their terms, and products with a node affine in time
// sum only its two coefficients.
#pragma once

#include <array>

#include "flow/taylor_series.h"

template <int N>
class TapeVariationalSeriesN {
 public:
  static constexpr int kTerms = kTaylorCapacity + 1;
  using Grad = std::array<INTERVAL, N>;
  static constexpr int kSymEntries = N * (N + 1) / 2;
  using Hess = std::array<INTERVAL, kSymEntries>;
  // Entry of (k, l) in a Hess, either order.
  static constexpr int SymIndex(int k, int l) {
    return k <= l ? k * N - k * (k - 1) / 2 + (l - k) : SymIndex(l, k);
  }

  explicit TapeVariationalSeriesN(const TaylorTape& tape) : tape_(tape), values_(tape) {}

  // Values to `order`, derivatives to deriv_order (<= order), second
  // derivatives to hess_order (<= deriv_order; none when negative).
  void Generate(const INTERVAL* y0, int order, int deriv_order, int hess_order = -1);

  const INTERVAL& Value(int i, int c) const { return values_.Term(i, c); }
  // d(y_c)_i / d y_k(0).
  const INTERVAL& Deriv(int i, int c, int k) const { return deriv_[c][i][k]; }
  int DerivOrder() const { return deriv_order_; }
  // d^2(y_c)_i / d y_k(0) d y_l(0), for i <= HessOrder().
  const INTERVAL& Hessian(int i, int c, int k, int l) const { return hess_[c][i][SymIndex(k, l)]; }
  int HessOrder() const { return hess_order_; }

 private:
  void EvalDerivNode(int i, int n);
  void EvalHessNode(int i, int n);

  const TaylorTape& tape_;
  TapeTaylorSeries<INTERVAL> values_;
  int deriv_order_ = -1;
  Grad deriv_[TaylorTape::kCapacity][kTerms];
  bool zero_[TaylorTape::kCapacity][kTerms];  // deriv_ exactly zero
  int hess_order_ = -1;
  Hess hess_[TaylorTape::kCapacity][kTerms];
  bool hess_zero_[TaylorTape::kCapacity][kTerms];  // hess_ exactly zero
  // Da Da^T of a sin/cos node's argument a, as a series in time.
  Hess outer_[TaylorTape::kCapacity][kTerms];
  bool outer_zero_[TaylorTape::kCapacity][kTerms];
};

using TapeVariationalSeries = TapeVariationalSeriesN<kStateDim>;
