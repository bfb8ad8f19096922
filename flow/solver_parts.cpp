/*
 * Chooses orders and step lengths and assembles the terms of one tight Hermite-Obreschkoff step.
 * The constructors check the orders and compute the method's coefficients once as intervals, so a
 * step only has to scale them by powers of h. Step control works in plain doubles and merely
 * proposes, adjusts or rates lengths; the enclosures come from the interval work in IHO::Enclose.
 * That method takes its F+ terms from the two series it is given and then overwrites both for the
 * F- terms, so the order of its statements matters.
 */
#include "flow/solver_parts.h"

#include <algorithm>
#include <cmath>

CONST_ORDER::CONST_ORDER(int order) : order_(order), max_order_(order) {
  if (order < 1 || order > TAYLOR_CTRL::GetMaxOrder()) FlowFatalError("CONST_ORDER: order out of range");
}

template <std::size_t N>
double VAR_STEP_CTRL::TrialStep(const TAYLOR_ODE_TAD& point, int order, double atol, double error_constant,
                                const IVec<N>& set_box, double limit) const {
  const double width = MaxDiam(set_box);
  // A width of 1e-4 is narrow and gives the target 1e-11, unless atol is larger; a width of 1e-2
  // uses atol itself.
  const double target = width < kNarrowWidth ? std::max(atol, kRelativeError * width) : atol;
  return std::min(TrialStepSize(point, order, target, error_constant, kSafety, static_cast<int>(N)), limit);
}

double VAR_STEP_CTRL::ErrorFit(double error_width, double set_width, double atol, int order) {
  const double target = std::max(kErrorShare * set_width, atol);
  if (!(error_width > 0.0)) return INFINITY;
  // The error scales as h^order, so the factor f solves error_width * f^order = target. A target
  // of 1e-10, an error of 1.024e-7 and order 10 give (1/1024)^(1/10) = 0.5.
  return std::pow(target / error_width, 1.0 / order);
}

double VAR_STEP_CTRL::FitToEnd(double tcur, double tend, double* h) {
  const double remaining = std::fabs(tend - tcur);
  if (!(*h > 0.0)) *h = kMinStep;
  if (*h >= remaining) {
    *h = remaining;
    // Returns tend itself and not tcur + h, so that rounding cannot make the integration miss its
    // end.
    return tend;
  }
  // With 1.0 remaining, h = 0.6 becomes 0.5 and two equal steps finish, instead of a long step and
  // a short rest; h = 0.4 stays.
  if (2.0 * *h > remaining) *h = 0.5 * remaining;
  // h is a length without sign; the direction comes from the order of tcur and tend.
  return tend >= tcur ? tcur + *h : tcur - *h;
}

bool VAR_STEP_CTRL::Shrink(double* h, int shrinks) {
  *h *= 0.5;
  // h has been halved even when this returns false. From h = 1 the thirteenth halving gives about
  // 1.22e-4 and passes, while the fourteenth falls below the floor.
  return *h >= kMinStep && shrinks < kMaxShrinks;
}

// An order above max_order is lowered to it, so the default 9 with a maximum of 7 runs at 7.
HOE::HOE(int max_order, int order) : max_order_(max_order), order_(std::min(order, max_order)) {
  if (max_order < 1 || max_order > kTaylorCapacity) FlowFatalError("HOE: maximum order out of range");
  if (order < 1) FlowFatalError("HOE: order out of range");
}

namespace {

// Product lo * (lo+1) * ... * hi as a double, exact when below 2^53.
double FallingProduct(int lo, int hi, bool* exact) {
  // An empty range, lo = hi + 1, leaves 1, which is what the coefficient of index 0 needs.
  double r = 1.0;
  for (int m = lo; m <= hi; ++m) r *= m;
  // The flag is only ever cleared, so one flag can cover both the numerator and the denominator.
  if (r >= 9007199254740992.0) *exact = false;
  return r;
}

}  // namespace

INTERVAL HermiteObreschkoffCoefficient(int p, int q, int i) {
  bool exact = true;
  const double num = FallingProduct(p - i + 1, p, &exact);
  const double den = FallingProduct(p + q - i + 1, p + q, &exact);
  // For p = q = 2 the coefficients are 1, 2/4 = 1/2 and 2/12 = 1/6.
  if (exact) return INTERVAL(num) / den;
  // Otherwise the product of the factors (p-m)/(p+q-m), each enclosed.
  INTERVAL c(1.0);
  for (int m = 0; m < i; ++m) c = c * (INTERVAL(static_cast<double>(p - m)) / static_cast<double>(p + q - m));
  return c;
}

IHO::IHO(int p, int q, int hess_order) : p_(p), q_(q), hess_order_(std::min(hess_order, std::min(p, q))) {
  if (p < 0 || q < 0 || p + q + 1 > TAYLOR_CTRL::GetMaxOrder()) FlowFatalError("IHO: orders out of range");
  if (hess_order < 0) FlowFatalError("IHO: order of the second-order terms out of range");
  for (int i = 0; i <= p; ++i) plus_[i] = HermiteObreschkoffCoefficient(p, q, i);
  for (int i = 0; i <= q; ++i) {
    // The orders are swapped because this side expands backwards from the step end, which also
    // alternates the signs: p = q = 2 gives 1, -1/2, 1/6.
    const INTERVAL c = HermiteObreschkoffCoefficient(q, p, i);
    minus_[i] = (i % 2 == 0) ? c : -c;
  }
  // q! p! / (p+q)! = 1 / binomial(p+q, q); binomial(p+m, m) = binomial(p+m-1, m-1) (p+m) / m
  // is an integer at every m, so each step is exact while below 2^53.
  double binom = 1.0;
  // For p = q = 2 binom runs 1, 3, 6, so the error constant is 1/6, positive because q is even.
  for (int m = 1; m <= q; ++m) {
    binom = binom * (p + m) / m;
    if (binom >= 4503599627370496.0) FlowFatalError("IHO: error constant not exact in double");
  }
  const INTERVAL e = INTERVAL(1.0) / binom;
  error_ = (q % 2 == 0) ? e : -e;
}

template <std::size_t N>
bool IHO::Enclose(TaylorVarTadN<N>* at_point, TaylorVarTadN<N>* var, const INTERVAL* h_powers,
                  const IVec<N>& remainder, const Vec<N>& u, const IVec<N>& start_box, const IVec<N>& z_box,
                  const IVec<N>& z, const Vec<N>& u1, int value_order, HermiteObreschkoffTermsN<N>* terms) const {
  const int k2 = hess_order_;
  INTERVAL w[kTaylorCapacity + 1];
  for (int i = 0; i <= p_; ++i) w[i] = plus_[i] * h_powers[i];
  // The three F+ quantities must be taken before Generate below replaces the series they read.
  const IVec<N> f_plus = WeightedTermSum(*at_point, w, p_);
  // The Jacobian orders split at k2: the lower ones are taken at the centre, where they are
  // narrow, and the higher ones over the box. The Hessian part covers only the lower ones.
  const IMat<N> s_plus = WeightedJacobianSum(*at_point, w, k2) + WeightedJacobianSum(*var, w, p_, k2 + 1);
  const IVec<N> q_plus = HalfQuadraticForm(WeightedHessianSum(*var, w, k2), start_box - ToInterval(u));

  const IVec<N> u1i = ToInterval(u1);
  at_point->Generate(u1i.data(), PointValueOrder(), k2);
  // The orders are maxima over both halves because these series serve as the F+ series of the next
  // step.
  var->Generate(z_box.data(), std::max(value_order, std::max(p_, q_)), std::max(p_, q_), k2);
  for (int i = 0; i <= q_; ++i) w[i] = minus_[i] * h_powers[i];
  const IVec<N> f_minus = WeightedTermSum(*at_point, w, q_);
  const IMat<N> s_minus = WeightedJacobianSum(*at_point, w, k2) + WeightedJacobianSum(*var, w, q_, k2 + 1);
  const IVec<N> q_minus = HalfQuadraticForm(WeightedHessianSum(*var, w, k2), z - u1i);

  IVec<N> err;
  const INTERVAL err_factor = error_ * h_powers[GetMethodOrder()];
  // The quadratic part of F- stands on the left of the method's equation, so it changes sign when
  // it joins the error on the right. h_powers must reach index p + q + 1.
  for (std::size_t c = 0; c < N; ++c) err[c] = (err_factor * remainder[c] + q_plus[c]) - q_minus[c];
  return HermiteObreschkoffEnclosure(f_plus, s_plus, f_minus, s_minus, err, z, u1, terms);
}

// The dimensions of state_dim.h.
template double VAR_STEP_CTRL::TrialStep<3>(const TAYLOR_ODE_TAD&, int, double, double, const IVec<3>&, double) const;
template double VAR_STEP_CTRL::TrialStep<5>(const TAYLOR_ODE_TAD&, int, double, double, const IVec<5>&, double) const;
template bool IHO::Enclose<3>(TaylorVarTadN<3>*, TaylorVarTadN<3>*, const INTERVAL*, const IVec<3>&, const Vec<3>&,
                              const IVec<3>&, const IVec<3>&, const IVec<3>&, const Vec<3>&, int,
                              HermiteObreschkoffTermsN<3>*) const;
template bool IHO::Enclose<5>(TaylorVarTadN<5>*, TaylorVarTadN<5>*, const INTERVAL*, const IVec<5>&, const Vec<5>&,
                              const IVec<5>&, const IVec<5>&, const IVec<5>&, const Vec<5>&, int,
                              HermiteObreschkoffTermsN<5>*) const;
