#include "flow/solver_parts.h"

#include <algorithm>
#include <cmath>

CONST_ORDER::CONST_ORDER(int order) : order_(order), max_order_(order) {
  if (order < 1 || order > TAYLOR_CTRL::GetMaxOrder()) FlowFatalError("CONST_ORDER: order out of range");
}

double VAR_STEP_CTRL::WrappingLimit(double width) {
  return width > 0.0 ? std::max(kWrapCoefficient / std::sqrt(width), kWrapFloor) : INFINITY;
}

HOE::HOE(int max_order) : max_order_(max_order) {
  if (max_order < 1 || max_order > kTaylorCapacity) FlowFatalError("HOE: maximum order out of range");
}

namespace {

// Product lo * (lo+1) * ... * hi as a double, exact when below 2^53.
double FallingProduct(int lo, int hi, bool* exact) {
  double r = 1.0;
  for (int m = lo; m <= hi; ++m) r *= m;
  if (r >= 9007199254740992.0) *exact = false;
  return r;
}

}  // namespace

INTERVAL HermiteObreschkoffCoefficient(int p, int q, int i) {
  bool exact = true;
  const double num = FallingProduct(p - i + 1, p, &exact);
  const double den = FallingProduct(p + q - i + 1, p + q, &exact);
  if (exact) return INTERVAL(num) / den;
  // Otherwise the product of the factors (p-m)/(p+q-m), each enclosed.
  INTERVAL c(1.0);
  for (int m = 0; m < i; ++m) c = c * (INTERVAL(static_cast<double>(p - m)) / static_cast<double>(p + q - m));
  return c;
}

IHO::IHO(int p, int q) : p_(p), q_(q) {
  if (p < 0 || q < 0 || p + q + 1 > TAYLOR_CTRL::GetMaxOrder()) FlowFatalError("IHO: orders out of range");
  for (int i = 0; i <= p; ++i) plus_[i] = HermiteObreschkoffCoefficient(p, q, i);
  for (int i = 0; i <= q; ++i) {
    const INTERVAL c = HermiteObreschkoffCoefficient(q, p, i);
    minus_[i] = (i % 2 == 0) ? c : -c;
  }
  // q! p! / (p+q)! = 1 / binomial(p+q, q); binomial(p+m, m) = binomial(p+m-1, m-1) (p+m) / m
  // is an integer at every m, so each step is exact while below 2^53.
  double binom = 1.0;
  for (int m = 1; m <= q; ++m) {
    binom = binom * (p + m) / m;
    if (binom >= 4503599627370496.0) FlowFatalError("IHO: error constant not exact in double");
  }
  const INTERVAL e = INTERVAL(1.0) / binom;
  error_ = (q % 2 == 0) ? e : -e;
}
