// The Consequences of the ten statements, decided for every point of an image
// enclosure. A Consequence holds only when it holds for every point of the
// box (and, for Cond4, of the trajectory enclosures) that it is given.
#pragma once

#include <string>
#include <vector>

#include "check/exact_plane.h"
#include "check/flow_image.h"
#include "check/image_region.h"
#include "check/statement.h"

namespace check {

struct Verdict {
  bool holds = false;
  std::string why;  // the first part that was not established, when !holds
};

// `image` encloses the states at t = 2*pi (angle not reduced); `steps`
// enclose the states over t in [0, 2*pi] and are read only for Cond4.
Verdict ConsequenceHolds(Statement statement, const ImageRegion& image,
                         const std::vector<TrajectoryPiece>& steps);
Verdict ConsequenceHolds(Statement statement, const ExactBox& image,
                         const std::vector<TrajectoryPiece>& steps);

// The trajectory test of Cond4 alone: the pieces cover [0, 2*pi] and no
// point in them reaches angle 0 with velocity >= 0, an angle in (6.28, 6.29)
// with velocity <= 0, or an angle outside [-6.28, 12.56].
Verdict TrajectoryStaysClear(const std::vector<TrajectoryPiece>& steps);

}  // namespace check
