/*
 * Both evaluators run Horner's scheme from the highest order down, in whichever arithmetic filled
 * the series.
 */
#include "check/flow/taylor_polynomial.h"

namespace check::flow {

void PolynomialAt(arb_ptr out, const Series& s, int component, slong order, arb_srcptr h,
                  slong prec) {
  if (s.in_doubles) {
    ToArb(out, Horner(s.fast_coefficients(component), order, FromArb(h)));
    return;
  }
  // For order 2 this builds (a_2 h + a_1) h + a_0; out must not alias h, which is read after this
  // write.
  arb_set(out, s.coefficient(component, order));
  for (slong i = order - 1; i >= 0; --i) {
    arb_mul(out, out, h, prec);
    arb_add(out, out, s.coefficient(component, i), prec);
  }
}

void JacobianAt(arb_ptr out, const Series& s, int component, int z, slong order, arb_srcptr h,
                slong prec) {
  // The doubles path ignores prec.
  if (s.in_doubles) {
    ToArb(out, Horner(s.fast_gradient(component, z), order, FromArb(h)));
    return;
  }
  arb_set(out, s.gradient(component, z, order));
  for (slong i = order - 1; i >= 0; --i) {
    arb_mul(out, out, h, prec);
    arb_add(out, out, s.gradient(component, z, i), prec);
  }
}

}  // namespace check::flow
