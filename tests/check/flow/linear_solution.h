#pragma once
// Closed-form solution of the linear test equation x'' + x'/10 + x = cos t through (x0, v0) at
// time t0, evaluated with Arb: with u = t - t0 and w = sqrt(399)/20,
//   x(t) = 10 sin t + e^(-u/20) (a cos wu + b sin wu),
// a = x0 - 10 sin t0, b = (v0 - 10 cos t0 + a/20) / w (10 sin t is a particular solution).
#include <arb.h>

namespace check::flow::testing {

inline void LinearSolution(arb_t x, arb_t v, const arb_t t, double x0, double v0, slong prec,
                           double t0 = 0.0) {
  arb_t w, a, b, e, c, s, tmp, ca, cb, u;
  arb_t* all[] = {&w, &a, &b, &e, &c, &s, &tmp, &ca, &cb, &u};
  for (arb_t* p : all) arb_init(*p);
  arb_sqrt_ui(w, 399, prec);
  arb_div_ui(w, w, 20, prec);
  arb_set_d(u, t0);
  arb_sin_cos(s, c, u, prec);
  arb_set_d(a, x0);
  arb_submul_ui(a, s, 10, prec);
  arb_div_ui(tmp, a, 20, prec);
  arb_set_d(b, v0);
  arb_submul_ui(b, c, 10, prec);
  arb_add(b, b, tmp, prec);
  arb_div(b, b, w, prec);
  arb_sub(u, t, u, prec);
  arb_div_ui(e, u, 20, prec);
  arb_neg(e, e);
  arb_exp(e, e, prec);
  arb_mul(tmp, w, u, prec);
  arb_sin_cos(s, c, tmp, prec);
  // x
  arb_mul(x, a, c, prec);
  arb_addmul(x, b, s, prec);
  arb_mul(x, x, e, prec);
  arb_sin_cos(tmp, ca, t, prec);  // tmp = sin t, ca = cos t
  arb_addmul_ui(x, tmp, 10, prec);
  // v: coefficients (-a/20 + b w) of cos wt and (-b/20 - a w) of sin wt
  arb_mul_ui(v, ca, 10, prec);
  arb_mul(ca, b, w, prec);
  arb_div_ui(tmp, a, 20, prec);
  arb_sub(ca, ca, tmp, prec);
  arb_mul(cb, a, w, prec);
  arb_div_ui(tmp, b, 20, prec);
  arb_add(cb, cb, tmp, prec);
  arb_neg(cb, cb);
  arb_mul(ca, ca, c, prec);
  arb_addmul(ca, cb, s, prec);
  arb_addmul(v, ca, e, prec);
  for (arb_t* p : all) arb_clear(*p);
}

}  // namespace check::flow::testing
