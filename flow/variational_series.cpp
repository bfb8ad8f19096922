#include "flow/variational_series.h"

namespace {

using Grad = TapeVariationalSeries::Grad;

bool IsExactZero(const Grad& g) {
  for (const INTERVAL& x : g)
    if (!(x.inf == 0.0 && x.sup == 0.0)) return false;
  return true;
}

// sum_{j=0..n} a_j db_{n-j}; terms whose db is exactly zero (flagged in
// db_zero) are exactly zero and skipped.
Grad SeriesTimesGrad(const INTERVAL* a, const Grad* db, const bool* db_zero, int n, int dim) {
  Grad s{};
  bool first = true;
  for (int j = 0; j <= n; ++j) {
    if (db_zero[n - j]) continue;
    const Grad& g = db[n - j];
    if (first) {
      for (int k = 0; k < dim; ++k) s[k] = a[j] * g[k];
      first = false;
    } else {
      for (int k = 0; k < dim; ++k) s[k] += a[j] * g[k];
    }
  }
  return s;
}

}  // namespace

void TapeVariationalSeries::Generate(const INTERVAL* y0, int order, int deriv_order) {
  if (deriv_order > order) deriv_order = order;
  const int dim = tape_.dim;
  values_.Start(y0, order);
  for (int c = 0; c < dim; ++c) {
    deriv_[c][0] = Grad{};
    deriv_[c][0][c] = INTERVAL(1.0);
    zero_[c][0] = false;
  }
  for (int n = 0; n < order; ++n) {
    values_.EvalOrder(n);
    values_.SetNextTerm(n);
    if (n >= deriv_order) continue;
    for (int i = dim; i < tape_.size; ++i) {
      EvalDerivNode(i, n);
      zero_[i][n] = IsExactZero(deriv_[i][n]);
    }
    const double scale = static_cast<double>(n + 1);
    for (int c = 0; c < dim; ++c) {
      for (int k = 0; k < dim; ++k) deriv_[c][n + 1][k] = deriv_[tape_.output[c]][n][k] / scale;
      zero_[c][n + 1] = zero_[tape_.output[c]][n];
    }
  }
  deriv_order_ = deriv_order;
}

void TapeVariationalSeries::EvalDerivNode(int i, int n) {
  const TapeNode& node = tape_.nodes[i];
  const int dim = tape_.dim;
  Grad& d = deriv_[i][n];
  switch (node.op) {
    case TapeOp::kVariable:
      break;
    case TapeOp::kConstant:
      d = Grad{};
      break;
    case TapeOp::kConstTimes:
      for (int k = 0; k < dim; ++k) d[k] = node.c * deriv_[node.a][n][k];
      break;
    case TapeOp::kTimesConst:
      for (int k = 0; k < dim; ++k) d[k] = deriv_[node.a][n][k] * node.c;
      break;
    case TapeOp::kNegate:
      for (int k = 0; k < dim; ++k) d[k] = -deriv_[node.a][n][k];
      break;
    case TapeOp::kAdd:
      for (int k = 0; k < dim; ++k) d[k] = deriv_[node.a][n][k] + deriv_[node.b][n][k];
      break;
    case TapeOp::kSub:
      for (int k = 0; k < dim; ++k) d[k] = deriv_[node.a][n][k] - deriv_[node.b][n][k];
      break;
    case TapeOp::kMul: {
      const Grad x = SeriesTimesGrad(values_.NodeSeries(node.a), deriv_[node.b], zero_[node.b], n, dim);
      const Grad y = SeriesTimesGrad(values_.NodeSeries(node.b), deriv_[node.a], zero_[node.a], n, dim);
      for (int k = 0; k < dim; ++k) d[k] = x[k] + y[k];
      break;
    }
    case TapeOp::kSin:  // D sin a = (cos a) Da; the cos series is the pair half
      d = SeriesTimesGrad(values_.PairSeries(i), deriv_[node.a], zero_[node.a], n, dim);
      break;
    case TapeOp::kCos: {  // D cos a = -(sin a) Da
      const Grad g = SeriesTimesGrad(values_.PairSeries(i), deriv_[node.a], zero_[node.a], n, dim);
      for (int k = 0; k < dim; ++k) d[k] = -g[k];
      break;
    }
  }
}
