// An independent high-precision point integrator of the scaled pendulum system
//   y1' = pi, y2' = pi y3, y3' = pi (-sin y2 - y3 / 10 + cos y1)
// (or with damping c and forcing amplitude A: pi (-sin y2 - c y3 + A cos y1))
// by fixed-step Taylor series of order 32 in MPFR (256 bits). Local error per
// step of length <= 1/40 is far below 1e-35, so its results serve as exact
// trajectories when checked against double enclosures.
#pragma once

#include <array>
#include <vector>

#include "tests/flow/support/mp_real.h"

using HpState = std::array<Real, 3>;

HpState HpStart(double y1, double y2, double y3);

// The parameters c, A of a reference trajectory; the default c = 1/10 and
// A = 1 are exact.
struct HpParameters {
  Real damping;
  Real forcing;
};
HpParameters HpDefaultParameters();
HpParameters HpParametersAt(double damping, double forcing);

// Normalised Taylor coefficients (y)_0 .. (y)_order at y0.
std::vector<HpState> HpTaylorCoefficients(const HpState& y0, int order);
std::vector<HpState> HpTaylorCoefficients(const HpState& y0, int order, const HpParameters& p);

// The state at scaled time ds (either sign) after y0.
HpState HpAdvance(const HpState& y0, double ds);
HpState HpAdvance(const HpState& y0, double ds, const HpParameters& p);
