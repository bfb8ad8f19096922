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
#pragma once

#include "flow/small_matrix.h"
#include "flow/taylor_ctrl.h"
#include "flow/taylor_tad.h"

struct LohnerSet {
  Vec3 u{};
  Mat3 C = IdentityMatrix();
  IVec3 r0{};
  Mat3 A = IdentityMatrix();
  IVec3 r{};
  IVec3 box{};
};

// u = Mid(box), C = A = I, r0 = box - u, r = 0.
LohnerSet MakeLohnerSet(const IVec3& box);

// powers[i] = h^i, i = 0..n.
void Powers(const INTERVAL& h, int n, INTERVAL* powers);

// sum_i weights[i] (y)_i, i = 0..order, for the generator's latest series.
IVec3 WeightedTermSum(const TAYLOR_VAR_TAD& gen, const INTERVAL* weights, int order);
// sum_i weights[i] d(y)_i/dy(0), i = first..order (first = 0: from the start).
IMat3 WeightedJacobianSum(const TAYLOR_VAR_TAD& gen, const INTERVAL* weights, int order, int first = 0);

// Second derivatives of a weighted term sum: component c, entry (k, l).
struct HessianSum {
  std::array<std::array<std::array<INTERVAL, kStateDim>, kStateDim>, kStateDim> h{};
};
// sum_i weights[i] d^2(y)_i/dy(0)^2, i = 1..order ((y)_0 = y(0) is linear;
// order <= the generator's latest hess_order).
HessianSum WeightedHessianSum(const TAYLOR_VAR_TAD& gen, const INTERVAL* weights, int order);
// (1/2) d^T H_c d for every component c, over the box d: the diagonal terms
// with the range of d_k^2 (never below 0), so that a Taylor form of order two
// keeps the sign of its remainder.
IVec3 HalfQuadraticForm(const HessianSum& H, const IVec3& d);

// Trial step length aiming at local error atol: with the approximate
// coefficients of the point solution (GenerateApprox) up to `order`, h = safety * min over i in {order-1, order} of
// (atol / (error_constant |(y)_i|))^(1/i). Not part of any enclosure.
double TrialStepSize(const TAYLOR_ODE_TAD& point, int order, double atol, double error_constant, double safety);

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
bool HighOrderEnclosure(const IVec3* at_box, TAYLOR_ODE_TAD* remainder_gen, const INTERVAL& h, int m, IVec3* B,
                        IVec3* remainder, int series_order = 0);

// True when `over` holds the set's box and its centre u, so that series
// evaluated over `over` enclose the series over every point of the set.
bool HoldsSet(const IVec3& over, const LohnerSet& s);

// Coefficients (y)_0..(y)_order of the values of a variational series.
void ValueTerms(const TAYLOR_VAR_TAD& var, int order, IVec3* terms);

// Taylor polynomial of order `order` of the approximate point series
// (GenerateApprox) at h; an approximation of the solution from u, used as the
// expansion point u1.
Vec3 PointPredictor(const TAYLOR_ODE_TAD& point, double h, int order);

// First enclosure z of the solution at the step end by the mean-value Taylor
// form: sum_{i<=k} h^i (y)_i(u) + h^(k+1) remainder + J (C r0 + A r),
// J = sum_{i<=k} h^i J_i,
// with J_i the Jacobians over a box containing u and the start box (generated
// to order k), remainder = (y)_(k+1) over the a priori enclosure.
IVec3 MeanValueEnclosure(const TAYLOR_VAR_TAD& point_at_u, const TAYLOR_VAR_TAD& var_over_box,
                         const IVec3& remainder, const INTERVAL* h_powers, int k, const LohnerSet& s);

// The terms of the Hermite-Obreschkoff enclosure y1 - u1 in GS (y0 - u) + v:
//   GS = G S+,   v = G (F+(u) - F-(u1) + e) + (I - G S-)(z - u1),
// with G an approximate inverse of mid(S-), and S+ / S- and e such that
// F+(y0) - F+(u) lies in S+ (y0 - u) + (its part of e) for every y0 of the
// start set, F-(y1) - F-(u1) in S- (y1 - u1) + (its part of e) for every y1
// in z, and e holds the truncation error besides (IHO::Enclose: S+ and S- the
// matrices of a Taylor form of order two, e with its quadratic terms; the
// mean-value form, with the Jacobians over boxes and nothing added to e, is
// the special case of order one).
struct HermiteObreschkoffTerms {
  IMat3 GS;
  IVec3 v;
};
bool HermiteObreschkoffEnclosure(const IVec3& f_plus_u, const IMat3& s_plus, const IVec3& f_minus_u1,
                                 const IMat3& s_minus, const IVec3& error, const IVec3& z, const Vec3& u1,
                                 HermiteObreschkoffTerms* terms);

// New Lohner set from y1 - u1 in GS (C r0 + A r) + v. With MC = GS C and
// MA = GS A: C1 = mid(MC); the rest w = (MC - C1) r0 + v; A1 = Q, an
// orthonormal basis from the QR factorisation of mid(MA) (columns by
// decreasing length times width of r); r1 = (Q^-1 MA) r + Q^-1 w with Q^-1
// rigorously enclosed. The centre stays u1, so that the series the step
// evaluated at u1 serve the next step. The box is u1 + C1 r0 + A1 r1,
// intersected with u1 + MC r0 + MA r + v and with z. False when an
// intersection is empty (an inconsistency, never expected).
bool QrRebasis(const Vec3& u1, const HermiteObreschkoffTerms& t, const LohnerSet& s, const IVec3& z,
               LohnerSet* next);
