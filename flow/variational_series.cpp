/*
 * Evaluates the value, gradient and second-derivative series of a tape in one loop over the
 * orders. At each order the node values come first, then the gradients in tape order, then the
 * second derivatives, because each stage reads what the earlier ones left at that order. Dividing
 * the output nodes' entries of order n by n + 1 gives order n + 1 of the state components, which
 * the next pass starts from. Flags for exactly zero entries travel with both derivative series,
 * and the product helpers use them to leave out terms.
 */
#include "flow/variational_series.h"

#include <tuple>

namespace {

// Every entry of a gradient or second derivative exactly zero.
template <size_t N>
bool AllExactZero(const std::array<INTERVAL, N>& entries) {
  for (const INTERVAL& x : entries)
    if (!IsExactZero(x)) return false;
  return true;
}

// Largest j with (a)_j possibly nonzero among orders 0..n: 1 for a series
// affine in time (its higher coefficients are exactly zero), else n.
inline int LastTerm(bool affine, int n) { return affine && n > 1 ? 1 : n; }

// sum_{j=0..last} a_j db_{n-j} (last = n: the whole Cauchy product; less when
// a_j is exactly zero beyond last); terms whose db is exactly zero (flagged in
// db_zero) are exactly zero and skipped.
template <class Grad>
Grad SeriesTimesGrad(const INTERVAL* a, const Grad* db, const bool* db_zero, int n, int dim, int last) {
  Grad s{};
  bool first = true;
  // With an affine a and n = 4, last is 1 and the sum is a_0 db_4 + a_1 db_3. If every term is
  // skipped, s is returned as initialised.
  for (int j = 0; j <= last; ++j) {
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

// acc += sum_{j=0..last} a_j hb_{n-j} (last as for SeriesTimesGrad),
// skipping exactly zero hb; *any set when a term was added.
template <class Hess>
void AddSeriesTimesHess(const INTERVAL* a, const Hess* hb, const bool* hb_zero, int n, int last, Hess* acc,
                        bool* any) {
  constexpr int kSym = static_cast<int>(std::tuple_size<Hess>::value);
  for (int j = 0; j <= last; ++j) {
    if (hb_zero[n - j]) continue;
    const Hess& h = hb[n - j];
    // The first term overwrites *acc and later ones add to it. Because *any outlives the call,
    // several sums can be chained into one accumulator, as the product case does.
    for (int e = 0; e < kSym; ++e) (*acc)[e] = *any ? (*acc)[e] + a[j] * h[e] : a[j] * h[e];
    *any = true;
  }
}

// acc += sum_{j=0..n} (g_j h_{n-j}^T + h_j g_{n-j}^T) (both: symmetric) or
// sum_j g_j h_{n-j}^T (g == h: already symmetric over the sum), entries k <= l.
template <int N, class Grad, class Hess>
void AddOuterSeries(const Grad* g, const bool* g_zero, const Grad* h, const bool* h_zero, int n, int dim,
                    bool symmetrise, Hess* acc, bool* any) {
  for (int j = 0; j <= n; ++j) {
    if (g_zero[j] || h_zero[n - j]) continue;
    const Grad& x = g[j];
    const Grad& y = h[n - j];
    for (int k = 0; k < dim; ++k)
      for (int l = k; l < dim; ++l) {
        // Packs the upper triangle row by row: for N = 3, row 0 takes entries 0..2, (1,1) and
        // (1,2) take 3 and 4, and (2,2) takes 5.
        const int e = TapeVariationalSeriesN<N>::SymIndex(k, l);
        // One unsymmetrised term is not symmetric, but with g == h its mirror image appears at n -
        // j: for n = 1 the sum is g0_k g1_l + g1_k g0_l.
        const INTERVAL t = symmetrise ? x[k] * y[l] + x[l] * y[k] : x[k] * y[l];
        (*acc)[e] = *any ? (*acc)[e] + t : t;
      }
    *any = true;
  }
}

}  // namespace

template <int N>
void TapeVariationalSeriesN<N>::Generate(const INTERVAL* y0, int order, int deriv_order, int hess_order) {
  // Clamping in this sequence gives hess_order <= deriv_order <= order: a request of 10, 3, 5
  // computes second derivatives to order 3. A negative hess_order stays negative and switches that
  // stage off.
  if (deriv_order > order) deriv_order = order;
  if (hess_order > deriv_order) hess_order = deriv_order;
  const int dim = tape_.dim;
  values_.Start(y0, order);
  for (int c = 0; c < dim; ++c) {
    // At time 0 the solution is its own initial value, so the gradient of component c is the unit
    // vector c and its second derivative vanishes.
    deriv_[c][0] = Grad{};
    deriv_[c][0][c] = INTERVAL(1.0);
    zero_[c][0] = false;
    hess_[c][0] = Hess{};
    hess_zero_[c][0] = true;
  }
  for (int n = 0; n < order; ++n) {
    values_.EvalOrder(n);
    values_.SetNextTerm(n);
    // State order deriv_order comes from node order deriv_order - 1, so derivative work ends
    // before the values do. With order 5 and deriv_order 2, the nodes get gradients at n = 0 and 1
    // only.
    if (n >= deriv_order) continue;
    for (int i = dim; i < tape_.size; ++i) {
      EvalDerivNode(i, n);
      // Set before the next node is evaluated, since a product later on the tape reads this flag
      // at the same order.
      zero_[i][n] = AllExactZero(deriv_[i][n]);
    }
    const double scale = static_cast<double>(n + 1);
    for (int c = 0; c < dim; ++c) {
      // Reads order n and writes order n + 1, so an output that is itself a state component, as in
      // y_0' = y_1, does not depend on the order of this loop.
      for (int k = 0; k < dim; ++k) deriv_[c][n + 1][k] = deriv_[tape_.output[c]][n][k] / scale;
      zero_[c][n + 1] = zero_[tape_.output[c]][n];
    }
    if (n >= hess_order) continue;
    for (int i = dim; i < tape_.size; ++i) EvalHessNode(i, n);
    for (int c = 0; c < dim; ++c) {
      const int out = tape_.output[c];
      for (int e = 0; e < kSymEntries; ++e) hess_[c][n + 1][e] = hess_[out][n][e] / scale;
      hess_zero_[c][n + 1] = hess_zero_[out][n];
    }
  }
  // Stored after the clamping, so the accessors report the orders reached, not those requested.
  deriv_order_ = deriv_order;
  hess_order_ = hess_order;
}

template <int N>
void TapeVariationalSeriesN<N>::EvalHessNode(int i, int n) {
  const TapeNode& node = tape_.nodes[i];
  const int dim = tape_.dim;
  Hess h{};
  bool any = false;
  auto unary = [&](auto op) {
    // A zero operand leaves any false, and the node is then flagged zero without computing its
    // entries.
    if (hess_zero_[node.a][n]) return;
    for (int e = 0; e < kSymEntries; ++e) h[e] = op(hess_[node.a][n][e]);
    any = true;
  };
  switch (node.op) {
    case TapeOp::kVariable:
    case TapeOp::kConstant:
      // A constant ends up with the initial h and a set zero flag. The node loop starts at dim, so
      // it does not come here for the state variables.
      break;
    case TapeOp::kConstTimes:
      unary([&](const INTERVAL& x) { return node.c * x; });
      break;
    case TapeOp::kTimesConst:
      unary([&](const INTERVAL& x) { return x * node.c; });
      break;
    case TapeOp::kNegate:
      unary([](const INTERVAL& x) { return -x; });
      break;
    case TapeOp::kAdd:
    case TapeOp::kSub: {
      const bool za = hess_zero_[node.a][n], zb = hess_zero_[node.b][n];
      const bool sub = node.op == TapeOp::kSub;
      if (za && zb) break;
      for (int e = 0; e < kSymEntries; ++e) {
        const INTERVAL a = za ? INTERVAL(0.0) : hess_[node.a][n][e];
        const INTERVAL b = zb ? INTERVAL(0.0) : hess_[node.b][n][e];
        h[e] = sub ? a - b : a + b;
      }
      any = true;
      break;
    }
    case TapeOp::kMul: {
      // The affine bound limits the value series only. The outer-product sum below runs over all j
      // and relies on the gradients' zero flags instead.
      const int last_a = LastTerm(tape_.affine[node.a], n), last_b = LastTerm(tape_.affine[node.b], n);
      AddSeriesTimesHess(values_.NodeSeries(node.a), hess_[node.b], hess_zero_[node.b], n, last_a, &h, &any);
      AddSeriesTimesHess(values_.NodeSeries(node.b), hess_[node.a], hess_zero_[node.a], n, last_b, &h, &any);
      AddOuterSeries<N>(deriv_[node.a], zero_[node.a], deriv_[node.b], zero_[node.b], n, dim, true, &h, &any);
      break;
    }
    case TapeOp::kSin:
    case TapeOp::kCos: {
      // Node i holds sin a (kSin) or cos a (kCos), its pair the other one.
      Hess& p = outer_[i][n];
      // P is kept for each node and order because the second sum below reads its orders 0..n, of
      // which only order n is computed now.
      p = Hess{};
      bool p_any = false;
      AddOuterSeries<N>(deriv_[node.a], zero_[node.a], deriv_[node.a], zero_[node.a], n, dim, false, &p, &p_any);
      outer_zero_[i][n] = !p_any || AllExactZero(p);
      const INTERVAL* sin_a = node.op == TapeOp::kSin ? values_.NodeSeries(i) : values_.PairSeries(i);
      const INTERVAL* cos_a = node.op == TapeOp::kSin ? values_.PairSeries(i) : values_.NodeSeries(i);
      // sin: cos a D2a - sin a P;  cos: -(sin a D2a + cos a P).
      Hess first{}, second{};
      bool f_any = false, s_any = false;
      AddSeriesTimesHess(node.op == TapeOp::kSin ? cos_a : sin_a, hess_[node.a], hess_zero_[node.a], n, n, &first,
                         &f_any);
      AddSeriesTimesHess(node.op == TapeOp::kSin ? sin_a : cos_a, outer_[i], outer_zero_[i], n, n, &second, &s_any);
      if (!f_any && !s_any) break;
      for (int e = 0; e < kSymEntries; ++e) {
        const INTERVAL a = f_any ? first[e] : INTERVAL(0.0);
        const INTERVAL b = s_any ? second[e] : INTERVAL(0.0);
        h[e] = node.op == TapeOp::kSin ? a - b : -(a + b);
      }
      any = true;
      break;
    }
  }
  hess_[i][n] = h;
  // Also catches sums whose terms were added but came out exactly zero, so later products can skip
  // them.
  hess_zero_[i][n] = !any || AllExactZero(h);
}

template <int N>
void TapeVariationalSeriesN<N>::EvalDerivNode(int i, int n) {
  const TapeNode& node = tape_.nodes[i];
  const int dim = tape_.dim;
  Grad& d = deriv_[i][n];
  switch (node.op) {
    case TapeOp::kVariable:
      // State variables get their gradients from Generate, which seeds order 0 and derives each
      // next order from the output nodes.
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
      const int last_a = LastTerm(tape_.affine[node.a], n), last_b = LastTerm(tape_.affine[node.b], n);
      const Grad x = SeriesTimesGrad(values_.NodeSeries(node.a), deriv_[node.b], zero_[node.b], n, dim, last_a);
      const Grad y = SeriesTimesGrad(values_.NodeSeries(node.b), deriv_[node.a], zero_[node.a], n, dim, last_b);
      for (int k = 0; k < dim; ++k) d[k] = x[k] + y[k];
      break;
    }
    case TapeOp::kSin:  // D sin a = (cos a) Da; the cos series is the pair half
      // The sum runs to n even for an affine argument, because the sine and cosine series of such
      // an argument do not stop at order 1. EvalOrder(n) has already filled the pair series up to
      // order n.
      d = SeriesTimesGrad(values_.PairSeries(i), deriv_[node.a], zero_[node.a], n, dim, n);
      break;
    case TapeOp::kCos: {  // D cos a = -(sin a) Da
      const Grad g = SeriesTimesGrad(values_.PairSeries(i), deriv_[node.a], zero_[node.a], n, dim, n);
      for (int k = 0; k < dim; ++k) d[k] = -g[k];
      break;
    }
  }
}

template class TapeVariationalSeriesN<kStateDim>;
template class TapeVariationalSeriesN<kParamStateDim>;
