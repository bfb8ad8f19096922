// Exact tests of a zonotope c + sum t_j g_j (t_j in [-1, 1]) against boxes,
// convex polygons and half-planes, on its centre and generators alone: no
// corner of it is formed. Every answer is exact.
#pragma once

#include <vector>

#include "check/exact_plane.h"

namespace check {

struct Zonotope {
  Point centre;
  std::vector<Point> generators;
};

// The closed zonotope and the closed convex polygon (corners in order around
// it, either sense; one or two points allowed) have a point in common.
bool ZonotopeMeetsConvexPolygon(const Zonotope& z, const std::vector<Point>& corners);

// Every point of the closed zonotope lies strictly right of the line.
bool ZonotopeInOpenHalfPlane(const Zonotope& z, const DirectedLine& line);

// The part of the closed segment from e to f in the closed box, as its two
// ends (equal for a single point); false when the segment misses the box.
bool ClipSegmentToBox(const ExactBox& box, Point* e, Point* f);

}  // namespace check
