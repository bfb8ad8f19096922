#include "flow/step_stages.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdlib>

LohnerSet MakeLohnerSet(const IVec3& box) {
  LohnerSet s;
  s.u = Mid(box);
  s.r0 = box - ToInterval(s.u);
  for (INTERVAL& x : s.r) x = INTERVAL(0.0);
  s.box = box;
  return s;
}

void Powers(const INTERVAL& h, int n, INTERVAL* powers) {
  powers[0] = INTERVAL(1.0);
  for (int i = 1; i <= n; ++i) powers[i] = powers[i - 1] * h;
}

IVec3 WeightedTermSum(const TAYLOR_VAR_TAD& gen, const INTERVAL* weights, int order) {
  IVec3 s;
  for (int c = 0; c < kStateDim; ++c) {
    INTERVAL acc = weights[0] * gen.Value(0, c);
    for (int i = 1; i <= order; ++i) acc += weights[i] * gen.Value(i, c);
    s[c] = acc;
  }
  return s;
}

IMat3 WeightedJacobianSum(const TAYLOR_VAR_TAD& gen, const INTERVAL* weights, int order, int first) {
  IMat3 s;
  for (int c = 0; c < kStateDim; ++c)
    for (int k = 0; k < kStateDim; ++k) {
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

double TrialStepSize(const TAYLOR_ODE_TAD& point, int order, double atol, double error_constant, double safety) {
  double h = std::numeric_limits<double>::infinity();
  for (int i = order - 1; i <= order; ++i) {
    double mag = 0.0;
    for (int c = 0; c < kStateDim; ++c) mag = std::max(mag, std::fabs(point.ApproxTerm(i, c)));
    if (mag > 0.0) h = std::min(h, std::pow(atol / (error_constant * mag), 1.0 / i));
  }
  return safety * h;
}

HessianSum WeightedHessianSum(const TAYLOR_VAR_TAD& gen, const INTERVAL* weights, int order) {
  HessianSum s;
  for (int c = 0; c < kStateDim; ++c)
    for (int k = 0; k < kStateDim; ++k)
      for (int l = k; l < kStateDim; ++l) {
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

IVec3 HalfQuadraticForm(const HessianSum& H, const IVec3& d) {
  IVec3 q;
  for (int c = 0; c < kStateDim; ++c) {
    INTERVAL acc(0.0);
    for (int k = 0; k < kStateDim; ++k) {
      const INTERVAL& hkk = H.h[c][k][k];
      if (!IsExactZero(hkk)) acc += (hkk * Sqr(d[k])) * 0.5;
      for (int l = k + 1; l < kStateDim; ++l) {
        const INTERVAL& hkl = H.h[c][k][l];
        if (!IsExactZero(hkl)) acc += hkl * (d[k] * d[l]);
      }
    }
    q[c] = acc;
  }
  return q;
}

bool HoldsSet(const IVec3& over, const LohnerSet& s) {
  for (int c = 0; c < kStateDim; ++c)
    if (!Subset(s.box[c], over[c]) || !Contains(over[c], s.u[c])) return false;
  return true;
}

void ValueTerms(const TAYLOR_VAR_TAD& var, int order, IVec3* terms) {
  for (int i = 0; i <= order; ++i)
    for (int c = 0; c < kStateDim; ++c) terms[i][c] = var.Value(i, c);
}

namespace {

// Horner evaluation of sum_{i=0..m-1} t^i (y)_i over an interval t.
IVec3 PolynomialRange(const IVec3* terms, const INTERVAL& t, int m) {
  IVec3 p;
  for (int c = 0; c < kStateDim; ++c) {
    INTERVAL acc = terms[m - 1][c];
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
IVec3 Inflate(const IVec3& p, const IVec3& e) {
  constexpr double kWidthMargin = 1e-4;
  IVec3 b;
  for (int c = 0; c < kStateDim; ++c) {
    const double tiny = 4.0 * std::numeric_limits<double>::epsilon() * Mag(p[c]) + 1e-300;
    const double margin = kWidthMargin * Diam(p[c]) + tiny;
    b[c] = p[c] + e[c] * 2.0 + INTERVAL(-margin, margin);
  }
  return b;
}

}  // namespace

bool HighOrderEnclosure(const IVec3* at_box, TAYLOR_ODE_TAD* remainder_gen, const INTERVAL& h, int m, IVec3* B,
                        IVec3* remainder, int series_order) {
  const int order = std::max(m, series_order);
  const INTERVAL t = Hull(INTERVAL(0.0), h);
  INTERVAL tm(1.0);
  for (int i = 0; i < m; ++i) tm = tm * t;
  const IVec3 p = PolynomialRange(at_box, t, m);
  // First guess: the order-m term over the start box.
  IVec3 e;
  for (int c = 0; c < kStateDim; ++c) e[c] = tm * at_box[m][c];
  constexpr int kTries = 3;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    const IVec3 cand = Inflate(p, e);
    if (!AllFinite(cand)) return false;
    remainder_gen->Generate(cand.data(), order);
    bool inside = true;
    IVec3 lhs;
    for (int c = 0; c < kStateDim; ++c) {
      (*remainder)[c] = remainder_gen->Term(m, c);
      e[c] = tm * (*remainder)[c];
      lhs[c] = p[c] + e[c];
      if (!Subset(lhs[c], cand[c])) inside = false;
    }
    if (inside) {
      *B = lhs;
      return true;
    }
  }
  return false;
}

Vec3 PointPredictor(const TAYLOR_ODE_TAD& point, double h, int order) {
  Vec3 u;
  for (int c = 0; c < kStateDim; ++c) {
    double acc = point.ApproxTerm(order, c);
    for (int i = order - 1; i >= 0; --i) acc = acc * h + point.ApproxTerm(i, c);
    u[c] = acc;
  }
  return u;
}

IVec3 MeanValueEnclosure(const TAYLOR_VAR_TAD& point_at_u, const TAYLOR_VAR_TAD& var_over_box,
                         const IVec3& remainder, const INTERVAL* h_powers, int k, const LohnerSet& s) {
  IVec3 taylor = WeightedTermSum(point_at_u, h_powers, k);
  for (int c = 0; c < kStateDim; ++c) taylor[c] += h_powers[k + 1] * remainder[c];
  const IMat3 jac = WeightedJacobianSum(var_over_box, h_powers, k);
  return (taylor + (jac * s.C) * s.r0) + (jac * s.A) * s.r;
}

bool HermiteObreschkoffEnclosure(const IVec3& f_plus_u, const IMat3& s_plus, const IVec3& f_minus_u1,
                                 const IMat3& s_minus, const IVec3& error, const IVec3& z, const Vec3& u1,
                                 HermiteObreschkoffTerms* terms) {
  Mat3 g;
  if (!ApproxInverse(Mid(s_minus), &g)) return false;
  terms->GS = g * s_plus;
  const IMat3 residual = IntervalIdentity() - g * s_minus;
  terms->v = g * ((f_plus_u - f_minus_u1) + error) + residual * (z - ToInterval(u1));
  return true;
}

bool QrRebasis(const Vec3& u1, const HermiteObreschkoffTerms& t, const LohnerSet& s, const IVec3& z,
               LohnerSet* next) {
  const IMat3 mc = t.GS * s.C;
  const IMat3 ma = t.GS * s.A;
  const Mat3 c1 = Mid(mc);
  // y1 - u1 in c1 r0 + ma r + w: (mc - c1) r0 holds every C1 r0 missed.
  const IVec3 w = (mc - ToInterval(c1)) * s.r0 + t.v;
  Mat3 q = OrthonormalBasis(Mid(ma), s.r);
  IMat3 qinv;
  if (!EncloseInverse(q, &qinv)) {
    q = IdentityMatrix();
    qinv = IntervalIdentity();
  }
  next->u = u1;
  next->C = c1;
  next->r0 = s.r0;
  next->A = q;
  next->r = (qinv * ma) * s.r + qinv * w;
  next->box = (ToInterval(u1) + c1 * s.r0) + q * next->r;
  const IVec3 direct = ((ToInterval(u1) + mc * s.r0) + ma * s.r) + t.v;
  return IntersectInto(direct, &next->box) && IntersectInto(z, &next->box);
}
