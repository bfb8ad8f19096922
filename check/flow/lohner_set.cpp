/*
 * Represents a set of states as centre + linear * start + basis * coords, with param_linear *
 * param_start added when parameters are tracked. The set begins as a plain box, and tracking is
 * switched on afterwards. At the end it is flattened into a zonotope with double generators, whose
 * rounding errors are absorbed by the centre box. The matrix helpers work on balls, so their
 * results enclose the exact products and inverse.
 */
#include "check/flow/lohner_set.h"

#include <cmath>

#include "check/flow/ranges.h"

namespace check::flow {

void SetFromBox(LohnerSet& set, Range angle, Range velocity, slong prec) {
  BallFromRange(set.box[0], angle, prec);
  BallFromRange(set.box[1], velocity, prec);
  for (int i = 0; i < kDim; ++i) {
    // The box splits into its midpoint and a remainder around 0: [1, 3] gives centre 2 and start
    // [-1, 1]. With an identity linear part and zero coords, the sum gives the box back.
    arb_get_mid_arb(set.centre[i], set.box[i]);
    arb_sub(set.start[i], set.box[i], set.centre[i], prec);
    arb_zero(set.coords[i]);
    for (int j = 0; j < kDim; ++j) {
      arb_set_ui(set.basis(i, j), i == j ? 1 : 0);
      arb_set_ui(set.linear(i, j), i == j ? 1 : 0);
      // At t = 0 the state does not depend on the parameters, so their linear part starts at zero.
      arb_zero(set.param_linear(i, j));
    }
    arb_zero(set.param_start[i]);
  }
  set.tracked = false;
}

void TrackParameters(LohnerSet& set, const Oscillator& eq, slong prec) {
  set.tracked = eq.tracked();
  if (!set.tracked) return;
  // The set holds deviations from the central parameters, not the parameters themselves.
  arb_sub(set.param_start[0], eq.damping(), eq.damping(Coefficients::kAtCentre), prec);
  arb_sub(set.param_start[1], eq.forcing(), eq.forcing(Coefficients::kAtCentre), prec);
}

void OuterZonotope(const LohnerSet& set, ZonotopeEnclosure& out, slong prec) {
  // Generator groups: (matrix, its coordinate balls), the parameters' last.
  const Mat2* matrix[3] = {&set.linear, &set.basis, &set.param_linear};
  const Vec2* coordinates[3] = {&set.start, &set.coords, &set.param_start};
  const int groups = set.tracked ? 3 : 2;
  BallArray centre(kDim), radius(3 * kDim), g(1), rounded(1);
  for (int i = 0; i < kDim; ++i) {
    arb_set(centre[i], set.centre[i]);
    for (int k = 0; k < groups; ++k) {
      for (int j = 0; j < kDim; ++j) {
        // Coordinate midpoints move into the centre, so that each remaining coordinate is
        // symmetric about 0: [1, 3] adds 2 times its column to the centre and leaves radius 1.
        arb_set_arf(g[0], arb_midref((*coordinates[k])[j]));
        arb_addmul(centre[i], (*matrix[k])(i, j), g[0], prec);
      }
    }
  }
  for (int k = 0; k < groups; ++k) {
    for (int j = 0; j < kDim; ++j) {
      // The radius becomes an exact ball of zero width, so the product below carries only the
      // matrix's uncertainty and rounding.
      arf_set_mag(arb_midref(radius[k * kDim + j]), arb_radref((*coordinates[k])[j]));
      mag_zero(arb_radref(radius[k * kDim + j]));
    }
  }
  out.ok = true;
  out.generators.assign(static_cast<size_t>(groups * kDim), {0.0, 0.0});
  for (int k = 0; k < groups * kDim; ++k) {
    const Mat2& m = *matrix[k / kDim];
    const int j = k % kDim;
    for (int i = 0; i < kDim; ++i) {
      arb_mul(g[0], m(i, j), radius[k], prec);
      // A generator keeps just this double; the difference goes to the centre. For g = 0.5 +/-
      // 0.001, d is 0.5 and the centre widens by about 0.001.
      const double d = arf_get_d(arb_midref(g[0]), ARF_RND_NEAR);
      out.generators[k][i] = d;
      if (!std::isfinite(d)) out.ok = false;
      // t (g - d) lies in [-|g - d|, |g - d|] for t in [-1, 1]: it widens the box of z.
      arb_set_d(rounded[0], d);
      arb_sub(g[0], g[0], rounded[0], prec);
      arb_add_error(centre[i], g[0]);
    }
  }
  out.angle = RangeFromBall(centre[0]);
  out.velocity = RangeFromBall(centre[1]);
  for (const Range& r : {out.angle, out.velocity}) {
    if (!(std::isfinite(r.lo) && std::isfinite(r.hi) && r.lo <= r.hi)) out.ok = false;
  }
}

// The output must not share storage with a or b: out(i, 0) is written before a(i, 0) is read again
// for column 1.
void Multiply(const Mat2& a, const Mat2& b, Mat2& out, slong prec) {
  for (int i = 0; i < kDim; ++i) {
    for (int j = 0; j < kDim; ++j) {
      arb_mul(out(i, j), a(i, 0), b(0, j), prec);
      arb_addmul(out(i, j), a(i, 1), b(1, j), prec);
    }
  }
}

// Here too out must be distinct from x, since out[0] is written before row 1 reads x[0].
void Multiply(const Mat2& a, const Vec2& x, Vec2& out, slong prec) {
  for (int i = 0; i < kDim; ++i) {
    arb_mul(out[i], a(i, 0), x[0], prec);
    arb_addmul(out[i], a(i, 1), x[1], prec);
  }
}

void OrthonormalBasis(const Mat2& m, const Vec2& coords, Mat2& q, Mat2& q_inv, slong prec) {
  double col[kDim][kDim];  // col[j] = column j of mid(m)
  double weight[kDim];
  for (int j = 0; j < kDim; ++j) {
    for (int i = 0; i < kDim; ++i) col[j][i] = arf_get_d(arb_midref(m(i, j)), ARF_RND_NEAR);
    // The weight is the column's length times its coordinate's radius, so the direction that
    // contributes most width leads. Column (3, 4) with radius 0.1 weighs 0.5 and loses to (0, 1)
    // with radius 1.
    weight[j] = std::hypot(col[j][0], col[j][1]) * mag_get_d(arb_radref(coords[j]));
  }
  const int lead = weight[1] > weight[0] ? 1 : 0;
  double ux = col[lead][0], uy = col[lead][1];
  const double len = std::hypot(ux, uy);
  // A zero, infinite or NaN length gives no direction, so Q falls back to the identity. The
  // negated comparison is what catches NaN.
  if (!(len > 0) || !std::isfinite(len)) {
    ux = 1;
    uy = 0;
  } else {
    ux /= len;
    uy /= len;
  }
  // Q = [u, u rotated by a quarter turn]: orthogonal up to the rounding of u. Its exact inverse
  // is Q^T / det Q with det Q = ux^2 + uy^2, which the balls enclose.
  arb_set_d(q(0, 0), ux);
  arb_set_d(q(1, 0), uy);
  arb_set_d(q(0, 1), -uy);
  arb_set_d(q(1, 1), ux);
  // The determinant borrows the slot of q_inv(0, 0), so that entry must be divided last; writing
  // it earlier would spoil the other three.
  arb_ptr det = q_inv(0, 0);
  arb_sqr(det, q(0, 0), prec);
  arb_addmul(det, q(1, 0), q(1, 0), prec);
  arb_div(q_inv(1, 1), q(1, 1), det, prec);
  arb_div(q_inv(0, 1), q(1, 0), det, prec);
  arb_div(q_inv(1, 0), q(0, 1), det, prec);
  arb_div(q_inv(0, 0), q(0, 0), det, prec);
}

}  // namespace check::flow
