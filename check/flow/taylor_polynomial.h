#pragma once
// The Taylor polynomial of a step and its Jacobian, evaluated at a step size or over a ball of
// times (Horner form in ball arithmetic: in balls of doubles when the series was computed in them).
#include <arb.h>

#include "check/flow/taylor_series.h"

namespace check::flow {

// sum_{i<=order} h^i a_i for the coefficients a_i of one component.
void PolynomialAt(arb_ptr out, const Series& s, int component, slong order, arb_srcptr h,
                  slong prec);

// Entry (component, z) of sum_{i<=order} h^i D y_i: for gradients over a box, it encloses the
// Jacobian of the Taylor polynomial at every point of the box.
void JacobianAt(arb_ptr out, const Series& s, int component, int z, slong order, arb_srcptr h,
                slong prec);

}  // namespace check::flow
