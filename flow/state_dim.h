// Dimensions of the systems the integrator handles: fixed-size storage
// (vectors, matrices, gradients, step records, tape variables) is sized by
// them.
#pragma once

// The pendulum: phase, angle, velocity.
constexpr int kStateDim = 3;
// The pendulum with the damping and the forcing amplitude as further state
// components of zero derivative.
constexpr int kParamStateDim = 5;
// Largest dimension a tape records; the solver is instantiated for these two.
constexpr int kMaxStateDim = kParamStateDim;
