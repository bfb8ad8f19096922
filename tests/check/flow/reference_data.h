#pragma once
// The 30-digit reference tables of tests/reference, read for the checker's flow tests.
#include <arb.h>

#include <string>
#include <vector>

namespace check::flow::testing {

// A start state (the doubles nearest the decimals) and its state at t = 2*pi.
struct EndState {
  int idx;
  double angle, velocity;
  std::string angle_end, velocity_end;  // decimals, 30 significant digits
};
std::vector<EndState> LoadEndStates();

// Coefficient i of the series in scaled time s = t/pi of the solution through (angle, velocity)
// at time t (the table's phase y1).
struct ScaledCoefficient {
  double time, angle, velocity;
  int i;
  std::string angle_coefficient, velocity_coefficient;
};
std::vector<ScaledCoefficient> LoadScaledCoefficients();

// A ball around a 30-digit decimal with radius 1e-29 |value| (plus 1e-40 for values near 0).
void ReferenceBall(arb_t out, const std::string& decimal, slong prec);

}  // namespace check::flow::testing
