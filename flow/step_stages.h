// The stages of one validated integration step, each a free function:
// trial step size, a priori enclosure, point predictor, mean-value first
// enclosure, interval Hermite-Obreschkoff tight enclosure, QR re-basis.
//
// The state at the start of a step is a Lohner set in doubleton form: every
// solution value lies in u + C r0 + A r and in the plain box, with u a point,
// r0 the initial box minus its centre (fixed for the whole integration), C a
// point matrix carrying the linearised flow of r0, A a nearly orthogonal point
// matrix and r an interval vector collecting everything else. The step size
// enters every enclosure as an interval h that contains the exact difference
// of the two (double) step end times.
//
// Every stage is a template over the state dimension N (instantiated in
// step_stages.cpp for the dimensions of state_dim.h); LohnerSet and the other
// unsuffixed names are those of the three-dimensional pendulum.
#pragma once

#include <cstddef>

#include "flow/small_matrix.h"
#include "flow/taylor_ctrl.h"
#include "flow/taylor_tad.h"

template <std::size_t N>
struct LohnerSetN {
  Vec<N> u{};
  Mat<N> C = Identity<N>();
  IVec<N> r0{};
  Mat<N> A = Identity<N>();
  IVec<N> r{};
  IVec<N> box{};
};
using LohnerSet = LohnerSetN<kStateDim>;

// u = Mid(box), C = A = I, r0 = box - u, r = 0.
template <std::size_t N>
LohnerSetN<N> MakeLohnerSet(const IVec<N>& box);
inline LohnerSet MakeLohnerSet(const IVec3& box) { return MakeLohnerSet<kStateDim>(box); }

// powers[i] = h^i, i = 0..n.
void Powers(const INTERVAL& h, int n, INTERVAL* powers);

// sum_i weights[i] (y)_i, i = 0..order, for the generator's latest series.
template <std::size_t N>
IVec<N> WeightedTermSum(const TaylorVarTadN<N>& gen, const INTERVAL* weights, int order);
// sum_i weights[i] d(y)_i/dy(0), i = first..order (first = 0: from the start).
template <std::size_t N>
IMat<N> WeightedJacobianSum(const TaylorVarTadN<N>& gen, const INTERVAL* weights, int order, int first = 0);

// Second derivatives of a weighted term sum: component c, entry (k, l).
template <std::size_t N>
struct HessianSumN {
  std::array<std::array<std::array<INTERVAL, N>, N>, N> h{};
};
using HessianSum = HessianSumN<kStateDim>;
// sum_i weights[i] d^2(y)_i/dy(0)^2, i = 1..order ((y)_0 = y(0) is linear;
// order <= the generator's latest hess_order).
template <std::size_t N>
HessianSumN<N> WeightedHessianSum(const TaylorVarTadN<N>& gen, const INTERVAL* weights, int order);
// (1/2) d^T H_c d for every component c, over the box d: the diagonal terms
// with the range of d_k^2 (never below 0), so that a Taylor form of order two
// keeps the sign of its remainder.
template <std::size_t N>
IVec<N> HalfQuadraticForm(const HessianSumN<N>& H, const IVec<N>& d);

// Trial step length aiming at local error atol: with the approximate
// coefficients of the point solution (GenerateApprox) up to `order`, h = safety * min over i in {order-1, order} of
// (atol / (error_constant |(y)_i|))^(1/i). Not part of any enclosure.
// Components 0..dim-1 of the point series count.
double TrialStepSize(const TAYLOR_ODE_TAD& point, int order, double atol, double error_constant, double safety,
                     int dim = kStateDim);

// A priori enclosure. at_box[i] = (y)_i over the start box, i = 0..m (order m
// only seeds the first guess); h is the (signed) step. On success, B encloses
// every solution from the start box over [0, h] (relative time), and
// remainder = (y)_m(B') from the remainder generator for a box B' containing B.
// Holds because
//   box + sum_{i=1..m-1} [0,h]^i (y)_i(box) + [0,h]^m (y)_m(B') inside B'
// makes B' an enclosure of the solutions over the step (high-order enclosure
// theorem); then they also lie in the left-hand side, which is the B returned.
// The remainder generator is left holding the series over B' to
// series_order (at least m; m when not given), so that every coefficient of
// it bounds that coefficient along every solution over the step.
template <std::size_t N>
bool HighOrderEnclosure(const IVec<N>* at_box, TAYLOR_ODE_TAD* remainder_gen, const INTERVAL& h, int m, IVec<N>* B,
                        IVec<N>* remainder, int series_order = 0);

// True when `over` holds the set's box and its centre u, so that series
// evaluated over `over` enclose the series over every point of the set.
template <std::size_t N>
bool HoldsSet(const IVec<N>& over, const LohnerSetN<N>& s);

// Coefficients (y)_0..(y)_order of the values of a variational series.
template <std::size_t N>
void ValueTerms(const TaylorVarTadN<N>& var, int order, IVec<N>* terms);

// Taylor polynomial of order `order` of the approximate point series
// (GenerateApprox) at h; an approximation of the solution from u, used as the
// expansion point u1.
template <std::size_t N>
Vec<N> PointPredictor(const TAYLOR_ODE_TAD& point, double h, int order);
inline Vec3 PointPredictor(const TAYLOR_ODE_TAD& point, double h, int order) {
  return PointPredictor<kStateDim>(point, h, order);
}

// First enclosure z of the solution at the step end by the mean-value Taylor
// form: sum_{i<=k} h^i (y)_i(u) + h^(k+1) remainder + J (C r0 + A r),
// J = sum_{i<=k} h^i J_i,
// with J_i the Jacobians over a box containing u and the start box (generated
// to order k), remainder = (y)_(k+1) over the a priori enclosure.
template <std::size_t N>
IVec<N> MeanValueEnclosure(const TaylorVarTadN<N>& point_at_u, const TaylorVarTadN<N>& var_over_box,
                           const IVec<N>& remainder, const INTERVAL* h_powers, int k, const LohnerSetN<N>& s);

// The terms of the Hermite-Obreschkoff enclosure y1 - u1 in GS (y0 - u) + v:
//   GS = G S+,   v = G (F+(u) - F-(u1) + e) + (I - G S-)(z - u1),
// with G an approximate inverse of mid(S-), and S+ / S- and e such that
// F+(y0) - F+(u) lies in S+ (y0 - u) + (its part of e) for every y0 of the
// start set, F-(y1) - F-(u1) in S- (y1 - u1) + (its part of e) for every y1
// in z, and e holds the truncation error besides (IHO::Enclose: S+ and S- the
// matrices of a Taylor form of order two, e with its quadratic terms; the
// mean-value form, with the Jacobians over boxes and nothing added to e, is
// the special case of order one).
template <std::size_t N>
struct HermiteObreschkoffTermsN {
  IMat<N> GS;
  IVec<N> v;
};
using HermiteObreschkoffTerms = HermiteObreschkoffTermsN<kStateDim>;
template <std::size_t N>
bool HermiteObreschkoffEnclosure(const IVec<N>& f_plus_u, const IMat<N>& s_plus, const IVec<N>& f_minus_u1,
                                 const IMat<N>& s_minus, const IVec<N>& error, const IVec<N>& z, const Vec<N>& u1,
                                 HermiteObreschkoffTermsN<N>* terms);

// New Lohner set from y1 - u1 in GS (C r0 + A r) + v. With MC = GS C and
// MA = GS A: C1 = mid(MC); the rest w = (MC - C1) r0 + v; A1 = Q, an
// orthonormal basis from the QR factorisation of mid(MA) (columns by
// decreasing length times width of r); r1 = (Q^-1 MA) r + Q^-1 w with Q^-1
// rigorously enclosed. The centre stays u1, so that the series the step
// evaluated at u1 serve the next step. The box is u1 + C1 r0 + A1 r1,
// intersected with u1 + MC r0 + MA r + v and with z. False when an
// intersection is empty (an inconsistency, never expected).
template <std::size_t N>
bool QrRebasis(const Vec<N>& u1, const HermiteObreschkoffTermsN<N>& t, const LohnerSetN<N>& s, const IVec<N>& z,
               LohnerSetN<N>* next);
