#include "check/flow/taylor_series.h"

namespace check::flow {
namespace {

// Coefficients of cos(t + s) in s: cos t, -sin t, then k_{i+2} = -k_i / ((i+1)(i+2)).
void ForcingSeries(arb_srcptr t, slong order, BallArray& k, slong prec) {
  arb_sin_cos(k[1], k[0], t, prec);
  arb_neg(k[1], k[1]);
  for (slong i = 0; i + 2 <= order; ++i) {
    arb_div_ui(k[i + 2], k[i], static_cast<ulong>((i + 1) * (i + 2)), prec);
    arb_neg(k[i + 2], k[i + 2]);
  }
}

// Coefficient i >= 1 of sin x and cos x. Since x' = v, i x_i = v_{i-1} exactly, so
//   (sin x)_i =  (1/i) sum_{j<i} v_j (cos x)_{i-1-j},  (cos x)_i = -(1/i) sum_{j<i} v_j (sin
//   x)_{i-1-j}.
void SineCosineTerm(Series& s, slong i, slong prec) {
  arb_dot(s.sin_x[i], nullptr, 0, s.v.data(), 1, s.cos_x[i - 1], -1, i, prec);
  arb_mul(s.sin_x[i], s.sin_x[i], s.inverse[i], prec);
  arb_dot(s.cos_x[i], nullptr, 1, s.v.data(), 1, s.sin_x[i - 1], -1, i, prec);
  arb_mul(s.cos_x[i], s.cos_x[i], s.inverse[i], prec);
}

// The same term differentiated along component z: d(sin x)/dz = cos x dx/dz and
// d(cos x)/dz = -sin x dx/dz as series in t, one Cauchy product each.
void SineCosineGradientTerm(Series& s, int z, slong i, slong prec) {
  const slong o = z * kMaxTerms;
  arb_dot(s.dsin_x[o + i], nullptr, 0, s.cos_x.data(), 1, s.dx[o + i], -1, i + 1, prec);
  arb_dot(s.dcos_x[o + i], nullptr, 1, s.sin_x.data(), 1, s.dx[o + i], -1, i + 1, prec);
}

// The start state does not depend on the parameters: their gradients start at zero.
void SeedGradient(const Series& s, int gradients, Series& out) {
  for (int z = 0; z < gradients; ++z) {
    const slong o = z * kMaxTerms;
    arb_set_ui(out.dx[o], z == 0 ? 1 : 0);
    arb_set_ui(out.dv[o], z == 1 ? 1 : 0);
    // d sin x0 = cos x0 dx0, d cos x0 = -sin x0 dx0.
    arb_mul(out.dsin_x[o], s.cos_x[0], out.dx[o], ARF_PREC_EXACT);
    arb_mul(out.dcos_x[o], s.sin_x[0], out.dx[o], ARF_PREC_EXACT);
    arb_neg(out.dcos_x[o], out.dcos_x[o]);
  }
}

}  // namespace

void SolutionSeries(const Oscillator& eq, arb_srcptr t, arb_srcptr x0, arb_srcptr v0, slong order,
                    bool with_gradient, Series& s, slong prec, Coefficients which) {
  s.in_doubles = false;
  const bool sine = eq.restoring() == Restoring::kSine;
  const int gradients = eq.gradients();
  arb_srcptr damping = eq.damping(which);
  arb_srcptr amplitude = eq.forcing(which);
  const bool unit_forcing = arb_is_one(amplitude);
  if (s.inverse_prec != prec) {
    for (slong n = 1; n < kMaxTerms; ++n) {
      arb_one(s.inverse[n]);
      arb_div_ui(s.inverse[n], s.inverse[n], static_cast<ulong>(n), prec);
    }
    s.inverse_prec = prec;
  }
  ForcingSeries(t, order, s.forcing, prec);
  arb_set(s.x[0], x0);
  arb_set(s.v[0], v0);
  if (sine) arb_sin_cos(s.sin_x[0], s.cos_x[0], x0, prec);
  if (with_gradient) {
    if (sine) {
      SeedGradient(s, gradients, s);
    } else {
      for (int z = 0; z < gradients; ++z) {
        arb_set_ui(s.dx[z * kMaxTerms], z == 0 ? 1 : 0);
        arb_set_ui(s.dv[z * kMaxTerms], z == 1 ? 1 : 0);
      }
    }
  }
  arb_ptr force = s.tmp[0];
  for (slong i = 0; i < order; ++i) {
    if (sine && i > 0) SineCosineTerm(s, i, prec);
    arb_srcptr g = sine ? s.sin_x[i] : s.x[i];
    // (i+1) v_{i+1} = A (cos t)_i - c v_i - g_i;  (i+1) x_{i+1} = v_i.
    arb_mul(force, damping, s.v[i], prec);
    arb_add(force, force, g, prec);
    if (unit_forcing) {
      arb_sub(force, s.forcing[i], force, prec);
    } else {
      arb_neg(force, force);
      arb_addmul(force, amplitude, s.forcing[i], prec);
    }
    arb_mul(s.v[i + 1], force, s.inverse[i + 1], prec);
    arb_mul(s.x[i + 1], s.v[i], s.inverse[i + 1], prec);
    if (!with_gradient) continue;
    for (int z = 0; z < gradients; ++z) {
      const slong o = z * kMaxTerms;
      if (sine && i > 0) SineCosineGradientTerm(s, z, i, prec);
      arb_srcptr dg = sine ? s.dsin_x[o + i] : s.dx[o + i];
      // d/dz of A (cos t)_i - c v_i - g_i: the product rule gives -v_i for z = c and
      // (cos t)_i for z = A besides -c dv_i - dg_i.
      arb_mul(force, damping, s.dv[o + i], prec);
      arb_add(force, force, dg, prec);
      arb_neg(force, force);
      if (z == kDim) arb_sub(force, force, s.v[i], prec);
      if (z == kDim + 1) arb_add(force, force, s.forcing[i], prec);
      arb_mul(s.dv[o + i + 1], force, s.inverse[i + 1], prec);
      arb_mul(s.dx[o + i + 1], s.dv[o + i], s.inverse[i + 1], prec);
    }
  }
}

void SolutionSeriesWith(const FlowSettings& settings, const Oscillator& eq, arb_srcptr t,
                        arb_srcptr x0, arb_srcptr v0, slong order, bool with_gradient, Series& s,
                        Coefficients which) {
  if (!settings.series_in_doubles) {
    SolutionSeries(eq, t, x0, v0, order, with_gradient, s, settings.precision, which);
    return;
  }
  s.in_doubles = true;
  FastSolutionSeries(eq, t, x0, v0, order, with_gradient, s.fast, which);
}

}  // namespace check::flow
