#include "check/flow/fast_series.h"

namespace check::flow {
namespace {

constexpr slong kPrec = 64;

Inverses MakeInverses() {
  Inverses c;
  BallArray q(1);
  for (slong n = 1; n < kMaxTerms; ++n) {
    arb_one(q[0]);
    arb_div_ui(q[0], q[0], static_cast<ulong>(n), kPrec);
    c.inverse[n] = FromArb(q[0]);
    arb_one(q[0]);
    arb_div_ui(q[0], q[0], static_cast<ulong>(n * (n + 1)), kPrec);
    c.inverse_pair[n] = FromArb(q[0]);
  }
  return c;
}

}  // namespace

const Inverses& TheInverses() {
  static const Inverses inverses = MakeInverses();
  return inverses;
}

namespace {

// Coefficients of cos(t + s) in s: cos t, -sin t, then k_{i+2} = -k_i / ((i+1)(i+2)).
void ForcingSeries(arb_srcptr t, slong order, const Inverses& c, FastSeries& s) {
  arb_sin_cos(s.tmp[1], s.tmp[0], t, kPrec);
  s.forcing[0] = FromArb(s.tmp[0]);
  s.forcing[1] = Neg(FromArb(s.tmp[1]));
  for (slong i = 0; i + 2 <= order; ++i) {
    s.forcing[i + 2] = Neg(Mul(s.forcing[i], c.inverse_pair[i + 1]));
  }
}

// Coefficient i >= 1 of sin x and cos x from i x_i = v_{i-1} (exact):
//   (sin x)_i = (1/i) sum_{j<i} v_j (cos x)_{i-1-j},
//   (cos x)_i = -(1/i) sum_{j<i} v_j (sin x)_{i-1-j}.
void SineCosineTerm(FastSeries& s, slong i, const FastBall& inverse) {
  const int n = static_cast<int>(i);
  s.sin_x[i] = Mul(Convolution(s.v, s.cos_x, n - 1, n), inverse);
  s.cos_x[i] = Neg(Mul(Convolution(s.v, s.sin_x, n - 1, n), inverse));
}

// d(sin x)/dz = cos x dx/dz and d(cos x)/dz = -sin x dx/dz as series in t.
void SineCosineGradientTerm(FastSeries& s, int z, slong i) {
  const slong o = z * kMaxTerms;
  const int n = static_cast<int>(i);
  s.dsin_x[o + i] = Convolution(s.cos_x, s.dx + o, n, n + 1);
  s.dcos_x[o + i] = Neg(Convolution(s.sin_x, s.dx + o, n, n + 1));
}

// Start of the gradients: the unit vectors of the state; the parameters' gradients start at 0.
void SeedGradient(FastSeries& s, int gradients) {
  for (int z = 0; z < gradients; ++z) {
    s.dx[z * kMaxTerms] = {z == 0 ? 1.0 : 0.0, 0.0};
    s.dv[z * kMaxTerms] = {z == 1 ? 1.0 : 0.0, 0.0};
  }
}

// (i+1) v_{i+1} = A (cos t)_i - c v_i - g_i: the bracket.
FastBall Acceleration(const FastBall& damping, const FastBall& amplitude, bool unit_forcing,
                      const FastBall& v, const FastBall& g, const FastBall& forcing) {
  const FastBall drag = Add(Mul(damping, v), g);
  return Sub(unit_forcing ? forcing : Mul(amplitude, forcing), drag);
}

}  // namespace

void FastSolutionSeries(const Oscillator& eq, arb_srcptr t, arb_srcptr x0, arb_srcptr v0,
                        slong order, bool with_gradient, FastSeries& s, Coefficients which) {
  const bool sine = eq.restoring() == Restoring::kSine;
  const int gradients = eq.gradients();
  const Inverses& c = TheInverses();
  const FastBall& damping = eq.fast_damping(which);
  const bool unit_forcing = arb_is_one(eq.forcing(which));
  const FastBall& amplitude = eq.fast_forcing(which);
  ForcingSeries(t, order, c, s);
  s.x[0] = FromArb(x0);
  s.v[0] = FromArb(v0);
  if (sine) {
    arb_sin_cos(s.tmp[0], s.tmp[1], x0, kPrec);
    s.sin_x[0] = FromArb(s.tmp[0]);
    s.cos_x[0] = FromArb(s.tmp[1]);
  }
  if (with_gradient) SeedGradient(s, gradients);
  for (slong i = 0; i < order; ++i) {
    if (sine && i > 0) SineCosineTerm(s, i, c.inverse[i]);
    const FastBall& g = sine ? s.sin_x[i] : s.x[i];
    const FastBall force = Acceleration(damping, amplitude, unit_forcing, s.v[i], g, s.forcing[i]);
    s.v[i + 1] = Mul(force, c.inverse[i + 1]);
    s.x[i + 1] = Mul(s.v[i], c.inverse[i + 1]);
    if (!with_gradient) continue;
    for (int z = 0; z < gradients; ++z) {
      const slong o = z * kMaxTerms;
      if (sine) SineCosineGradientTerm(s, z, i);
      const FastBall& dg = sine ? s.dsin_x[o + i] : s.dx[o + i];
      // d/dz of A (cos t)_i - c v_i - g_i: -c dv_i - dg_i, and besides -v_i for z = c and
      // (cos t)_i for z = A (product rule).
      FastBall force = Neg(Add(Mul(damping, s.dv[o + i]), dg));
      if (z == kDim) force = Sub(force, s.v[i]);
      if (z == kDim + 1) force = Add(force, s.forcing[i]);
      s.dv[o + i + 1] = Mul(force, c.inverse[i + 1]);
      s.dx[o + i + 1] = Mul(s.dv[o + i], c.inverse[i + 1]);
    }
  }
}

}  // namespace check::flow
