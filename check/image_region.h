// The checker's enclosure of an image: the box from the flow map and, when
// the map gives a zonotope as well, the convex polygon where the two meet.
// Every test asks the box first (the cheap exact test), then the zonotope on
// its centre and generators, and the polygon only when neither settles it;
// each holds every point of the image, so any answer is one about the image.
// The polygon is formed on first use.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "check/exact_plane.h"
#include "check/exact_zonotope.h"
#include "check/flow_image.h"

namespace check {

class ImageRegion {
 public:
  ImageRegion() = default;
  explicit ImageRegion(const ExactBox& b) : box(b) {}
  // A region given by its convex polygon (ConvexHull's output, within the box).
  ImageRegion(const ExactBox& b, std::vector<Point> polygon);

  ExactBox box;
  bool has_zonotope = false;
  // Holds the region; with `exact`, box ∩ zonotope is the region itself (an
  // image not moved by turns), otherwise a set around it.
  Zonotope zonotope;
  bool exact = false;

  // The region as a convex polygon within the box; empty without a zonotope.
  const std::vector<Point>& Polygon() const;

 private:
  friend bool RegionOfImage(const MapImage&, ImageRegion*, std::string*);
  friend ImageRegion MovedByTurns(const ImageRegion&, int);
  // The polygon, formed once on first use (by whichever thread) and shared by
  // the region's copies.
  struct LazyPolygon {
    std::function<std::vector<Point>()> make;
    std::once_flag once;
    std::vector<Point> polygon;
    const std::vector<Point>& Get();
  };
  std::shared_ptr<LazyPolygon> lazy_;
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
