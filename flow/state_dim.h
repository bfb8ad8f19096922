// Dimension of the state of every system the integrator handles: fixed-size
// storage (vectors, matrices, gradients, step records, tape variables) is
// sized by it.
#pragma once

constexpr int kStateDim = 3;
