#pragma once
// The state set carried from step to step (a doubleton):
//   { centre + linear * r0 + param_linear * q + basis * r : r0 in start, q in param_start,
//     r in coords },
// where `start` is the start box minus its midpoint, `linear` an exact point approximation of the
// flow's Jacobian (so linear * start is not wrapped), and basis * coords holds every other term
// (nonlinear and interval parts, remainders, roundings), with a nearly orthogonal basis. With
// tracked parameters, q is the parameter (damping, forcing) minus its midpoint, and
// param_linear an exact point approximation of the flow's derivative in the parameters, so their
// linear effect is kept as a direction too; otherwise param_linear is zero and not used.
#include <arb.h>

#include "check/flow/balls.h"
#include "check/flow/oscillator.h"
#include "check/flow/period_map.h"

namespace check::flow {

// The parameters' columns share the 2x2 matrix type of the state's.
static_assert(kParameters == kDim, "param_linear is a Mat2");

struct LohnerSet {
  Vec2 centre;  // exact point
  Mat2 linear;  // exact matrix
  Vec2 start;   // the start box minus its midpoint, fixed
  Mat2 basis;   // exact matrix, nearly orthogonal
  Vec2 coords;  // ball per coordinate along the basis columns
  Vec2 box;     // encloses the set
  bool tracked = false;
  Mat2 param_linear;  // exact matrix: row = state component, column = damping, forcing
  Vec2 param_start;   // the parameter balls minus their midpoints, fixed
};

// The set of a start box: centre its midpoint, identity matrices, no other terms.
void SetFromBox(LohnerSet& set, Range angle, Range velocity, slong prec);

// Tracks the equation's parameters in the set (when the equation tracks them): the start does
// not depend on them, so param_linear starts at zero.
void TrackParameters(LohnerSet& set, const Oscillator& eq, slong prec);

// An orthonormal basis for the image m * coords of the coordinate box: its first column is
// the direction of the column of mid(m) with the largest length times coordinate radius (QR
// with column ordering of a 2x2 matrix). `q` is exact; `q_inv` encloses its exact inverse.
void OrthonormalBasis(const Mat2& m, const Vec2& coords, Mat2& q, Mat2& q_inv, slong prec);

// The set as a zonotope with double data, rounded outward: x = centre + linear (m0 + d0) +
// basis (m + d) with m0, m the midpoints of start and coords and |d0_j|, |d_j| their radii, so
// z = centre + linear m0 + basis m and g_j = (column j of linear) rad(start_j),
// g_{2+j} = (column j of basis) rad(coords_j); with tracked parameters (q = mq + dq likewise)
// also g_{4+j} = (column j of param_linear) rad(param_start_j) and param_linear mq in z. Each
// g_j is rounded to doubles and its rounding error added to the box of z.
void OuterZonotope(const LohnerSet& set, ZonotopeEnclosure& out, slong prec);

// out = a * b and out = a * x in ball arithmetic (out must not alias the arguments).
void Multiply(const Mat2& a, const Mat2& b, Mat2& out, slong prec);
void Multiply(const Mat2& a, const Vec2& x, Vec2& out, slong prec);

}  // namespace check::flow
