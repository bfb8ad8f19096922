// The non-rigorous half of a refutation: where to look for a witness. At one
// parameter point it samples the states the statement's Condition speaks of,
// follows each over one period with classical Runge-Kutta in double precision
// and ranks them by how deep their end states lie in the set the Consequence
// forbids. Nothing here is evidence; the witness is verified afterwards.
#pragma once

#include <vector>

#include "catalogue/refutation_forms.h"
#include "interval/searching_area.h"

struct WitnessCandidate {
  double angle, velocity;
  double depth;  // the largest tried radius of a box around the end state that surely violates
};

// Radius of the witness box around a candidate state: thin against every
// image width, wide against the rounding of the sure Condition's test.
constexpr double kWitnessRadius = 1e-9;

// The witness box of radius kWitnessRadius around the state.
SearchingArea WitnessBox(double angle, double velocity);

// The states whose witness box satisfies the sure Condition and whose end
// state at (damping, forcing) violates the Consequence, deepest first, at
// most `count`. `hint` (a box of at least two components, the angle and the
// velocity; may be null) adds its centre as a further start state, and the
// nearest points to it on the sides of the strip's quadrilaterals.
std::vector<WitnessCandidate> WitnessCandidates(const RefutationForms& forms, double damping, double forcing,
                                                int count, const SearchingArea* hint);
