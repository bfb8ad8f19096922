// The floor for the flow map's cost: a non-rigorous point trajectory of the
// pendulum with its Jacobian with respect to the initial (angle, velocity),
// over one period, in plain doubles, by the same Taylor order (17) and the
// same step-size rule (local error 1e-14, safety 0.5) as the validated solver.
#pragma once

struct PointFloorResult {
  double angle, velocity;  // end state
  double jac[2][2];        // d(angle, velocity)_end / d(angle, velocity)_start
  int steps;
};

PointFloorResult PointFloorMap(double angle, double velocity);
