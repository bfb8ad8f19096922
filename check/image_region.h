// The checker's enclosure of an image: the box from the flow map and, when
// the map gives a zonotope as well, the convex polygon where the two meet.
// Every test asks the box first (the cheap exact test) and the polygon only
// when the box does not settle it; both hold every point of the image, so
// either answer is an answer about the image.
#pragma once

#include <string>
#include <vector>

#include "check/exact_plane.h"
#include "check/flow_image.h"

namespace check {

struct ImageRegion {
  ExactBox box;
  std::vector<Point> polygon;  // within the box; empty when there is none
};

ImageRegion RegionOfBox(const ExactBox& box);

// The box of the image and, with a zonotope, box ∩ zonotope. False (with
// `why`) when the zonotope is not finite or misses the box: two enclosures of
// the same states that do not meet show that the map is wrong.
bool RegionOfImage(const MapImage& image, ImageRegion* region, std::string* why);

// Holds every point (x + turns * 2*pi, y) with (x, y) in the region.
ImageRegion MovedByTurns(const ImageRegion& region, int turns);

bool RegionMeetsConvexPolygon(const ImageRegion& region, const std::vector<Point>& corners);
bool RegionMeetsSegment(const ImageRegion& region, const Point& e, const Point& f);
bool RegionMeetsVerticalRay(const ImageRegion& region, const Point& start, bool downward);
bool RegionInOpenHalfPlane(const ImageRegion& region, const DirectedLine& line);
bool RegionInUnion(const ImageRegion& region, const std::vector<DirectedLine>& all_of,
                   const DirectedLine& alternative);

}  // namespace check
