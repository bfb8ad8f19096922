// The exact tests behind a refutation: a witness box that holds a state
// satisfying the Condition, and an image region (with its trajectory pieces)
// on which no state satisfies the Consequence. Rational arithmetic on the
// checker's own figures; moved copies by the rational enclosure of 2 pi.
#pragma once

#include <vector>

#include "check/exact_plane.h"
#include "check/flow_image.h"
#include "check/image_region.h"
#include "check/statement.h"

namespace check {

// The closed box holds a state that satisfies the statement's Condition in
// the sense a witness needs: it meets the side (Cond11 to Cond23) or lies in
// the closed L, M or R (Cond4); false for statement 3.
bool WitnessConditionHolds(Statement statement, const ExactBox& box);

// No point of the image region (nor, for Cond4, of the trajectories the steps
// enclose) satisfies the statement's Consequence.
bool ConsequenceSurelyFails(Statement statement, const ImageRegion& image, const std::vector<TrajectoryPiece>& steps);

}  // namespace check
