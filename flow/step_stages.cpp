/*
 * Computes the stages of one validated integration step on interval vectors and matrices, holding
 * no state between calls. Data runs from a Lohner set through an a priori enclosure, whose
 * remainder term feeds a first enclosure z at the step end. z then bounds the leftover of the
 * approximate inverse in the Hermite-Obreschkoff stage, and QrRebasis turns that stage's terms
 * into the next Lohner set. Plain double results serve only as step size, expansion point or
 * basis, so their rounding costs width and not validity. Stages that can fail return false.
 */
#include "flow/step_stages.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdlib>

template <std::size_t N>
LohnerSetN<N> MakeLohnerSet(const IVec<N>& box) {
  LohnerSetN<N> s;
  s.u = Mid(box);
  // The subtraction is done in intervals, so u + r0 still covers the box when the midpoint is
  // rounded. A box [1, 3] gives u = 2 and r0 = [-1, 1].
  s.r0 = box - ToInterval(s.u);
  for (INTERVAL& x : s.r) x = INTERVAL(0.0);
  s.box = box;
  return s;
}

// The array needs n + 1 entries.
void Powers(const INTERVAL& h, int n, INTERVAL* powers) {
  powers[0] = INTERVAL(1.0);
  for (int i = 1; i <= n; ++i) powers[i] = powers[i - 1] * h;
}

template <std::size_t N>
IVec<N> WeightedTermSum(const TaylorVarTadN<N>& gen, const INTERVAL* weights, int order) {
  IVec<N> s;
  for (std::size_t c = 0; c < N; ++c) {
    INTERVAL acc = weights[0] * gen.Value(0, c);
    for (int i = 1; i <= order; ++i) acc += weights[i] * gen.Value(i, c);
    s[c] = acc;
  }
  return s;
}

// With first > order the sum is empty and the result is the zero matrix.
template <std::size_t N>
IMat<N> WeightedJacobianSum(const TaylorVarTadN<N>& gen, const INTERVAL* weights, int order, int first) {
  IMat<N> s;
  for (std::size_t c = 0; c < N; ++c)
    for (std::size_t k = 0; k < N; ++k) {
      INTERVAL acc = first <= order ? weights[first] * gen.Jacobian(first, c, k) : INTERVAL(0.0);
      for (int i = first + 1; i <= order; ++i) {
        const INTERVAL& j = gen.Jacobian(i, c, k);
        if (IsExactZero(j)) continue;  // an exactly zero term adds exactly nothing
        acc += weights[i] * j;
      }
      s[c][k] = acc;
    }
  return s;
}

// Two consecutive orders are examined because one may vanish at this point and would then put no
// limit on h. If both vanish the result is infinite, so a caller must be ready for that. order
// must be at least 2, since i = 0 would divide by zero in the exponent. For atol = 1e-8,
// error_constant = 1 and a largest term of 1 at i = 2, that order allows h = 1e-4 before safety.
double TrialStepSize(const TAYLOR_ODE_TAD& point, int order, double atol, double error_constant, double safety,
                     int dim) {
  double h = std::numeric_limits<double>::infinity();
  for (int i = order - 1; i <= order; ++i) {
    double mag = 0.0;
    for (int c = 0; c < dim; ++c) mag = std::max(mag, std::fabs(point.ApproxTerm(i, c)));
    if (mag > 0.0) h = std::min(h, std::pow(atol / (error_constant * mag), 1.0 / i));
  }
  return safety * h;
}

template <std::size_t N>
HessianSumN<N> WeightedHessianSum(const TaylorVarTadN<N>& gen, const INTERVAL* weights, int order) {
  HessianSumN<N> s;
  for (std::size_t c = 0; c < N; ++c)
    for (std::size_t k = 0; k < N; ++k)
      for (std::size_t l = k; l < N; ++l) {
        // Second derivatives are symmetric, so only l >= k is summed and the result is mirrored.
        INTERVAL acc(0.0);
        for (int i = 1; i <= order; ++i) {  // (y)_0 = y(0) is linear
          const INTERVAL& x = gen.Hessian(i, c, k, l);
          if (IsExactZero(x)) continue;
          acc += weights[i] * x;
        }
        s.h[c][k][l] = s.h[c][l][k] = acc;
      }
  return s;
}

template <std::size_t N>
IVec<N> HalfQuadraticForm(const HessianSumN<N>& H, const IVec<N>& d) {
  IVec<N> q;
  for (std::size_t c = 0; c < N; ++c) {
    INTERVAL acc(0.0);
    for (std::size_t k = 0; k < N; ++k) {
      const INTERVAL& hkk = H.h[c][k][k];
      // Sqr keeps the dependency between the two factors: for d = [-1, 1] it gives [0, 1], where d
      // * d would give [-1, 1]. The mixed terms below carry no factor 0.5 because entries (k, l)
      // and (l, k) each contribute half.
      if (!IsExactZero(hkk)) acc += (hkk * Sqr(d[k])) * 0.5;
      for (std::size_t l = k + 1; l < N; ++l) {
        const INTERVAL& hkl = H.h[c][k][l];
        if (!IsExactZero(hkl)) acc += hkl * (d[k] * d[l]);
      }
    }
    q[c] = acc;
  }
  return q;
}

// The centre needs its own test: QrRebasis intersects the box but leaves u in place, so u may lie
// outside the box.
template <std::size_t N>
bool HoldsSet(const IVec<N>& over, const LohnerSetN<N>& s) {
  for (std::size_t c = 0; c < N; ++c)
    if (!Subset(s.box[c], over[c]) || !Contains(over[c], s.u[c])) return false;
  return true;
}

template <std::size_t N>
void ValueTerms(const TaylorVarTadN<N>& var, int order, IVec<N>* terms) {
  for (int i = 0; i <= order; ++i)
    for (std::size_t c = 0; c < N; ++c) terms[i][c] = var.Value(i, c);
}

namespace {

// Horner evaluation of sum_{i=0..m-1} t^i (y)_i over an interval t.
template <std::size_t N>
IVec<N> PolynomialRange(const IVec<N>* terms, const INTERVAL& t, int m) {
  IVec<N> p;
  for (std::size_t c = 0; c < N; ++c) {
    INTERVAL acc = terms[m - 1][c];
    // Needs m >= 1. Terms 1 and 2 over t = [0, 0.1] give [1, 1.2].
    for (int i = m - 2; i >= 0; --i) acc = acc * t + terms[i][c];
    p[c] = acc;
  }
  return p;
}

// Twice the remainder estimate plus a margin of a small fraction of the
// polynomial's width (the remainder over the candidate, which spans the whole
// motion over the step, is often well above the estimate over the start box)
// and a few ulps: a candidate slightly larger than the enclosure it should
// turn out to hold. Only the candidate is inflated; the enclosure returned is
// the left-hand side over it.
template <std::size_t N>
IVec<N> Inflate(const IVec<N>& p, const IVec<N>& e) {
  constexpr double kWidthMargin = 1e-4;
  IVec<N> b;
  for (std::size_t c = 0; c < N; ++c) {
    // The constant 1e-300 keeps the margin positive when p is exactly zero.
    const double tiny = 4.0 * std::numeric_limits<double>::epsilon() * Mag(p[c]) + 1e-300;
    const double margin = kWidthMargin * Diam(p[c]) + tiny;
    b[c] = p[c] + e[c] * 2.0 + INTERVAL(-margin, margin);
  }
  return b;
}

}  // namespace

// Iterates guess and check: inflate the polynomial range, regenerate the series over that
// candidate, and accept once the resulting left-hand side fits inside it. A failed attempt passes
// its larger remainder term on to the next guess.
template <std::size_t N>
bool HighOrderEnclosure(const IVec<N>* at_box, TAYLOR_ODE_TAD* remainder_gen, const INTERVAL& h, int m, IVec<N>* B,
                        IVec<N>* remainder, int series_order) {
  const int order = std::max(m, series_order);
  // The hull handles both directions of integration: h = -0.1 gives t = [-0.1, 0].
  const INTERVAL t = Hull(INTERVAL(0.0), h);
  INTERVAL tm(1.0);
  for (int i = 0; i < m; ++i) tm = tm * t;
  const IVec<N> p = PolynomialRange(at_box, t, m);
  // First guess: the order-m term over the start box.
  IVec<N> e;
  for (std::size_t c = 0; c < N; ++c) e[c] = tm * at_box[m][c];
  constexpr int kTries = 3;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const IVec<N> cand = Inflate(p, e);
    if (!AllFinite(cand)) return false;
    remainder_gen->Generate(cand.data(), order);
    bool inside = true;
    IVec<N> lhs;
    for (std::size_t c = 0; c < N; ++c) {
      (*remainder)[c] = remainder_gen->Term(m, c);
      e[c] = tm * (*remainder)[c];
      lhs[c] = p[c] + e[c];
      // No early exit here, because every component of e is needed for the next candidate and
      // every component of remainder for the caller.
      if (!Subset(lhs[c], cand[c])) inside = false;
    }
    if (inside) {
      *B = lhs;
      return true;
    }
  }
  // After failure B is unchanged, but remainder and the generator may hold data from a rejected
  // candidate, which bounds nothing.
  return false;
}

template <std::size_t N>
Vec<N> PointPredictor(const TAYLOR_ODE_TAD& point, double h, int order) {
  Vec<N> u;
  for (std::size_t c = 0; c < N; ++c) {
    double acc = point.ApproxTerm(order, c);
    for (int i = order - 1; i >= 0; --i) acc = acc * h + point.ApproxTerm(i, c);
    u[c] = acc;
  }
  return u;
}

// h_powers must reach index k + 1. The matrix products are formed before they meet r0 and r;
// multiplying s.C * s.r0 first would box the set and lose its orientation.
template <std::size_t N>
IVec<N> MeanValueEnclosure(const TaylorVarTadN<N>& point_at_u, const TaylorVarTadN<N>& var_over_box,
                           const IVec<N>& remainder, const INTERVAL* h_powers, int k, const LohnerSetN<N>& s) {
  IVec<N> taylor = WeightedTermSum(point_at_u, h_powers, k);
  for (std::size_t c = 0; c < N; ++c) taylor[c] += h_powers[k + 1] * remainder[c];
  const IMat<N> jac = WeightedJacobianSum(var_over_box, h_powers, k);
  return (taylor + (jac * s.C) * s.r0) + (jac * s.A) * s.r;
}

template <std::size_t N>
bool HermiteObreschkoffEnclosure(const IVec<N>& f_plus_u, const IMat<N>& s_plus, const IVec<N>& f_minus_u1,
                                 const IMat<N>& s_minus, const IVec<N>& error, const IVec<N>& z, const Vec<N>& u1,
                                 HermiteObreschkoffTermsN<N>* terms) {
  Mat<N> g;
  if (!ApproxInverse(Mid(s_minus), &g)) return false;
  terms->GS = g * s_plus;
  // Accounts for g being only an approximate inverse of an interval matrix. In one dimension,
  // s_minus = [1.9, 2.1] and g = 0.5 leave [-0.05, 0.05], which multiplies z - u1.
  const IMat<N> residual = IntervalIdentityOf<N>() - g * s_minus;
  terms->v = g * ((f_plus_u - f_minus_u1) + error) + residual * (z - ToInterval(u1));
  return true;
}

// next must be a different object from s, because s.r is read again after next->r has been
// written.
template <std::size_t N>
bool QrRebasis(const Vec<N>& u1, const HermiteObreschkoffTermsN<N>& t, const LohnerSetN<N>& s, const IVec<N>& z,
               LohnerSetN<N>* next) {
  const IMat<N> mc = t.GS * s.C;
  const IMat<N> ma = t.GS * s.A;
  const Mat<N> c1 = Mid(mc);
  // y1 - u1 in c1 r0 + ma r + w: (mc - c1) r0 holds every C1 r0 missed.
  const IVec<N> w = (mc - ToInterval(c1)) * s.r0 + t.v;
  Mat<N> q = OrthonormalBasis(Mid(ma), s.r);
  IMat<N> qinv;
  // Any invertible basis gives a valid set, so the identity can stand in when no rigorous inverse
  // is found; the cost is a possibly wider r.
  if (!EncloseInverse(q, &qinv)) {
    q = Identity<N>();
    qinv = IntervalIdentityOf<N>();
  }
  next->u = u1;
  next->C = c1;
  next->r0 = s.r0;
  next->A = q;
  next->r = (qinv * ma) * s.r + qinv * w;
  next->box = (ToInterval(u1) + c1 * s.r0) + q * next->r;
  const IVec<N> direct = ((ToInterval(u1) + mc * s.r0) + ma * s.r) + t.v;
  // By this point next has been filled, so a false return leaves it unusable.
  return IntersectInto(direct, &next->box) && IntersectInto(z, &next->box);
}

// The dimensions of state_dim.h.
#define PENDULUM_STEP_STAGE_INSTANCES(N)                                                                          \
  template LohnerSetN<N> MakeLohnerSet<N>(const IVec<N>&);                                                        \
  template IVec<N> WeightedTermSum<N>(const TaylorVarTadN<N>&, const INTERVAL*, int);                             \
  template IMat<N> WeightedJacobianSum<N>(const TaylorVarTadN<N>&, const INTERVAL*, int, int);                    \
  template HessianSumN<N> WeightedHessianSum<N>(const TaylorVarTadN<N>&, const INTERVAL*, int);                   \
  template IVec<N> HalfQuadraticForm<N>(const HessianSumN<N>&, const IVec<N>&);                                   \
  template bool HighOrderEnclosure<N>(const IVec<N>*, TAYLOR_ODE_TAD*, const INTERVAL&, int, IVec<N>*, IVec<N>*,  \
                                      int);                                                                       \
  template bool HoldsSet<N>(const IVec<N>&, const LohnerSetN<N>&);                                                \
  template void ValueTerms<N>(const TaylorVarTadN<N>&, int, IVec<N>*);                                            \
  template Vec<N> PointPredictor<N>(const TAYLOR_ODE_TAD&, double, int);                                          \
  template IVec<N> MeanValueEnclosure<N>(const TaylorVarTadN<N>&, const TaylorVarTadN<N>&, const IVec<N>&,        \
                                         const INTERVAL*, int, const LohnerSetN<N>&);                             \
  template bool HermiteObreschkoffEnclosure<N>(const IVec<N>&, const IMat<N>&, const IVec<N>&, const IMat<N>&,    \
                                               const IVec<N>&, const IVec<N>&, const Vec<N>&,                     \
                                               HermiteObreschkoffTermsN<N>*);                                     \
  template bool QrRebasis<N>(const Vec<N>&, const HermiteObreschkoffTermsN<N>&, const LohnerSetN<N>&,             \
                             const IVec<N>&, LohnerSetN<N>*);

// The template bodies live in this source file, so another dimension needs its own line here to
// link.
PENDULUM_STEP_STAGE_INSTANCES(3)
PENDULUM_STEP_STAGE_INSTANCES(5)
