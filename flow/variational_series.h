// Taylor coefficients of the solution through an interval initial value and
// of its derivatives with respect to that value (the variational equation),
// from a recorded tape. The values run through TapeTaylorSeries; the
// derivative series of each node follow order by order from the chain rule on
// whole series: D(sin a) = cos a * Da and D(cos a) = -sin a * Da as Cauchy
// products, D(a b) = a Db + b Da, D(c a) = c Da, sums termwise. Since
// d/dy(0) commutes with taking Taylor coefficients in time, the result
// encloses d(y)_i / dy(0).
#pragma once

#include <array>

#include "flow/taylor_series.h"

class TapeVariationalSeries {
 public:
  static constexpr int kTerms = kTaylorCapacity + 1;
  using Grad = std::array<INTERVAL, kStateDim>;

  explicit TapeVariationalSeries(const TaylorTape& tape) : tape_(tape), values_(tape) {}

  // Values to `order`, derivatives to deriv_order (<= order).
  void Generate(const INTERVAL* y0, int order, int deriv_order);

  const INTERVAL& Value(int i, int c) const { return values_.Term(i, c); }
  // d(y_c)_i / d y_k(0).
  const INTERVAL& Deriv(int i, int c, int k) const { return deriv_[c][i][k]; }
  int DerivOrder() const { return deriv_order_; }

 private:
  void EvalDerivNode(int i, int n);

  const TaylorTape& tape_;
  TapeTaylorSeries<INTERVAL> values_;
  int deriv_order_ = -1;
  Grad deriv_[TaylorTape::kCapacity][kTerms];
  bool zero_[TaylorTape::kCapacity][kTerms];  // deriv_ exactly zero
};
