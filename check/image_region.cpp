#include "check/image_region.h"

#include <algorithm>
#include <cmath>

#include "check/two_pi.h"

namespace check {

namespace {

bool Finite(const Bounds& b) { return std::isfinite(b.lo) && std::isfinite(b.hi) && b.lo <= b.hi; }

// The zonotope centre + sum of t_j g_j, t_j in [-1, 1], as its corners in
// counterclockwise order, exactly: with every generator turned into the upper
// half-plane and sorted by angle, the corners are the lowest point
// centre - sum g_j followed by adding 2 g_j in that order, then subtracting
// them again. Collinear generators leave collinear corners (the caller's hull
// removes them).
std::vector<Point> ZonotopeCorners(const Point& centre, std::vector<Point> generators) {
  std::vector<Point> upper;
  for (Point& g : generators) {
    if (sgn(g.x) == 0 && sgn(g.y) == 0) continue;
    if (sgn(g.y) < 0 || (sgn(g.y) == 0 && sgn(g.x) < 0)) g = Point{-g.x, -g.y};
    upper.push_back(std::move(g));
  }
  // Within the half-plane, a comes before b when b lies counterclockwise from a.
  std::stable_sort(upper.begin(), upper.end(),
                   [](const Point& a, const Point& b) { return sgn(a.x * b.y - a.y * b.x) > 0; });
  Point v = centre;
  for (const Point& g : upper) {
    v.x -= g.x;
    v.y -= g.y;
  }
  std::vector<Point> corners{v};
  for (int side : {1, -1}) {
    for (const Point& g : upper) {
      v.x += 2 * side * g.x;
      v.y += 2 * side * g.y;
      corners.push_back(v);
    }
  }
  corners.pop_back();  // back at the first corner
  return corners;
}

// The convex polygon P + [s_lo, s_hi] x {0} (s_lo < s_hi) as ConvexHull
// would give it: P's corners counterclockwise, the right chain (from the
// lowest corner with the largest x up to the highest with the largest x)
// moved by s_hi, the left chain by s_lo; the lowest and highest corners,
// where the chains meet, appear in both copies unless P has a horizontal
// edge there. P must be ConvexHull's output; other polygons go through it.
std::vector<Point> SweptRight(const std::vector<Point>& p, const Rational& s_lo, const Rational& s_hi) {
  const size_t n = p.size();
  if (n < 3 || !(s_lo < s_hi)) {
    std::vector<Point> points;
    for (const Point& q : p) {
      points.push_back(Point{q.x + s_lo, q.y});
      points.push_back(Point{q.x + s_hi, q.y});
    }
    return ConvexHull(std::move(points));
  }
  // The lowest corners with the least and the largest x, the highest with the largest and the least x.
  size_t bottom_left = 0, bottom_right = 0, top_right = 0, top_left = 0;
  for (size_t i = 1; i < n; ++i) {
    const Point& q = p[i];
    if (q.y < p[bottom_left].y || (q.y == p[bottom_left].y && q.x < p[bottom_left].x)) bottom_left = i;
    if (q.y < p[bottom_right].y || (q.y == p[bottom_right].y && q.x > p[bottom_right].x)) bottom_right = i;
    if (q.y > p[top_right].y || (q.y == p[top_right].y && q.x > p[top_right].x)) top_right = i;
    if (q.y > p[top_left].y || (q.y == p[top_left].y && q.x < p[top_left].x)) top_left = i;
  }
  std::vector<Point> out;
  out.reserve(n + 2);
  out.push_back(Point{p[bottom_left].x + s_lo, p[bottom_left].y});
  for (size_t i = bottom_right;; i = (i + 1) % n) {  // the right chain
    out.push_back(Point{p[i].x + s_hi, p[i].y});
    if (i == top_right) break;
  }
  for (size_t i = top_left; i != bottom_left; i = (i + 1) % n) out.push_back(Point{p[i].x + s_lo, p[i].y});
  // Start where ConvexHull starts: at the least x, then the least y.
  const auto first = std::min_element(out.begin(), out.end(), [](const Point& a, const Point& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  std::rotate(out.begin(), first, out.end());
  return out;
}

// The four closed sides of the box as lines whose closed left side holds the box.
std::vector<Point> ClippedToBox(std::vector<Point> polygon, const ExactBox& b) {
  const Rational one(1), zero(0);
  // The order of the two points sets which side is kept: going down along x = x_lo, the left side
  // is x >= x_lo.
  const DirectedLine keep[] = {
      {{b.x_lo, one}, {b.x_lo, zero}},  // x >= x_lo
      {{b.x_hi, zero}, {b.x_hi, one}},  // x <= x_hi
      {{zero, b.y_lo}, {one, b.y_lo}},  // y >= y_lo
      {{one, b.y_hi}, {zero, b.y_hi}},  // y <= y_hi
  };
  for (const DirectedLine& line : keep) {
    if (polygon.empty()) break;
    polygon = ClipToClosedLeft(polygon, line);
  }
  return ConvexHull(std::move(polygon));
}

// A downward (upward) ray from `start` meets the polygon exactly where its
// part down to (up to) beyond the polygon's lowest (highest) corner does.
Point FarEnd(const std::vector<Point>& polygon, const Point& start, bool downward) {
  // Starting from start.y covers a polygon wholly behind the ray. The extra unit keeps the segment
  // from shrinking to a point: from y = 2 with lowest corner -3, it ends at -4.
  Rational y = start.y;
  for (const Point& p : polygon) {
    if (downward ? p.y < y : p.y > y) y = p.y;
  }
  const Rational one(1);
  return Point{start.x, downward ? Rational(y - one) : Rational(y + one)};
}

}  // namespace

const std::vector<Point>& ImageRegion::LazyPolygon::Get() {
  std::call_once(once, [this] { polygon = make(); });
  return polygon;
}

const std::vector<Point>& ImageRegion::Polygon() const {
  static const std::vector<Point> none;
  return lazy_ ? lazy_->Get() : none;
}

ImageRegion::ImageRegion(const ExactBox& b, std::vector<Point> polygon) : box(b) {
  lazy_ = std::make_shared<LazyPolygon>();
  lazy_->make = [polygon = std::move(polygon)] { return polygon; };
}

ImageRegion RegionOfBox(const ExactBox& box) { return ImageRegion(box); }

bool RegionOfImage(const MapImage& image, ImageRegion* region, std::string* why) {
  *region = ImageRegion(ExactBoxOf(image.angle.lo, image.angle.hi, image.velocity.lo, image.velocity.hi));
  if (!image.has_zonotope) return true;
  if (!Finite(image.zonotope_angle) || !Finite(image.zonotope_velocity)) {
    *why = "the flow map gave a malformed zonotope";
    return false;
  }
  // The centre box is the zonotope of its two half-widths about its midpoint.
  const ExactBox c = ExactBoxOf(image.zonotope_angle.lo, image.zonotope_angle.hi, image.zonotope_velocity.lo,
                                image.zonotope_velocity.hi);
  const Rational half(1, 2);
  Zonotope z{Point{(c.x_lo + c.x_hi) * half, (c.y_lo + c.y_hi) * half},
             {Point{(c.x_hi - c.x_lo) * half, Rational(0)}, Point{Rational(0), (c.y_hi - c.y_lo) * half}}};
  for (const std::array<double, 2>& g : image.generators) {
    if (!std::isfinite(g[0]) || !std::isfinite(g[1])) {
      *why = "the flow map gave a malformed zonotope";
      return false;
    }
    z.generators.push_back(Point{Rational(g[0]), Rational(g[1])});
  }
  const std::array<Point, 4> corners = CornersOf(region->box);
  if (!ZonotopeMeetsConvexPolygon(z, std::vector<Point>(corners.begin(), corners.end()))) {
    *why = "the flow map's box and zonotope of the image do not meet";
    return false;
  }
  region->has_zonotope = true;
  region->exact = true;
  region->zonotope = z;
  region->lazy_ = std::make_shared<ImageRegion::LazyPolygon>();
  region->lazy_->make = [z, box = region->box] { return ClippedToBox(ZonotopeCorners(z.centre, z.generators), box); };
  return true;
}

ImageRegion MovedByTurns(const ImageRegion& region, int turns) {
  if (turns == 0) return region;
  ImageRegion moved(MovedByTurns(region.box, turns));
  if (!region.lazy_) return moved;
  // Every point moves by some s in [k*lo, k*hi] (k = turns): the moved set is
  // the polygon swept along that horizontal segment, and lies in the box and
  // the zonotope swept likewise (the zonotope gains the generator
  // ((s_hi - s_lo) / 2, 0) about a centre moved by (s_lo + s_hi) / 2).
  const TwoPiBounds& t = TwoPi();
  const Rational k(turns);
  const Rational s_lo = k * (turns > 0 ? t.lo : t.hi);
  const Rational s_hi = k * (turns > 0 ? t.hi : t.lo);
  const Rational half(1, 2);
  if (region.has_zonotope) {
    moved.has_zonotope = true;
    moved.exact = false;
    moved.zonotope = region.zonotope;
    moved.zonotope.centre.x += (s_lo + s_hi) * half;
    moved.zonotope.generators.push_back(Point{(s_hi - s_lo) * half, Rational(0)});
  }
  moved.lazy_ = std::make_shared<ImageRegion::LazyPolygon>();
  moved.lazy_->make = [base = region.lazy_, s_lo, s_hi] { return SweptRight(base->Get(), s_lo, s_hi); };
  return moved;
}

namespace {

// The region misses the convex polygon (or segment) `corners`, which meets
// its box, when the part of it in the box misses the zonotope; when box ∩
// zonotope is the region, that is also the only way to miss it.
enum class ZonotopeSays { kMisses, kMeets, kUndecided };
ZonotopeSays ZonotopeAgainst(const ImageRegion& r, const std::vector<Point>& clipped) {
  if (clipped.empty() || !ZonotopeMeetsConvexPolygon(r.zonotope, clipped)) return ZonotopeSays::kMisses;
  return r.exact ? ZonotopeSays::kMeets : ZonotopeSays::kUndecided;
}

// The exact test on the polygon; a region without one (or an empty one) may
// meet anything.
bool PolygonMeets(const ImageRegion& r, const std::vector<Point>& figure) {
  const std::vector<Point>& polygon = r.Polygon();
  return polygon.empty() || ConvexPolygonsMeet(polygon, figure);
}

std::vector<Point> SegmentInBox(const ExactBox& box, Point e, Point f) {
  if (!ClipSegmentToBox(box, &e, &f)) return {};
  return {e, f};
}

}  // namespace

bool RegionMeetsConvexPolygon(const ImageRegion& r, const std::vector<Point>& corners) {
  if (!BoxMeetsConvexPolygon(r.box, corners)) return false;
  if (!r.has_zonotope) return PolygonMeets(r, corners);
  const ZonotopeSays z = ZonotopeAgainst(r, ClippedToBox(corners, r.box));
  if (z != ZonotopeSays::kUndecided) return z == ZonotopeSays::kMeets;
  return PolygonMeets(r, corners);
}

bool RegionMeetsSegment(const ImageRegion& r, const Point& e, const Point& f) {
  if (!BoxMeetsSegment(r.box, e, f)) return false;
  if (!r.has_zonotope) return PolygonMeets(r, {e, f});
  const ZonotopeSays z = ZonotopeAgainst(r, SegmentInBox(r.box, e, f));
  if (z != ZonotopeSays::kUndecided) return z == ZonotopeSays::kMeets;
  return PolygonMeets(r, {e, f});
}

bool RegionMeetsVerticalRay(const ImageRegion& r, const Point& start, bool downward) {
  if (!BoxMeetsVerticalRay(r.box, start, downward)) return false;
  // The ray's part in the box runs from its start (or the box's near side) to the far side.
  if (r.has_zonotope) {
    const Point far{start.x, downward ? r.box.y_lo : r.box.y_hi};
    const ZonotopeSays z = ZonotopeAgainst(r, SegmentInBox(r.box, start, far));
    if (z != ZonotopeSays::kUndecided) return z == ZonotopeSays::kMeets;
  }
  const std::vector<Point>& polygon = r.Polygon();
  return polygon.empty() || ConvexPolygonsMeet(polygon, {start, FarEnd(polygon, start, downward)});
}

bool RegionInOpenHalfPlane(const ImageRegion& r, const DirectedLine& line) {
  if (BoxInOpenHalfPlane(r.box, line)) return true;
  if (r.has_zonotope && ZonotopeInOpenHalfPlane(r.zonotope, line)) return true;
  const std::vector<Point>& polygon = r.Polygon();
  return !polygon.empty() && PolygonInOpenHalfPlane(polygon, line);
}

bool RegionInUnion(const ImageRegion& r, const std::vector<DirectedLine>& all_of,
                   const DirectedLine& alternative) {
  if (BoxInUnion(r.box, all_of, alternative)) return true;
  const std::vector<Point>& polygon = r.Polygon();
  return !polygon.empty() && PolygonInUnion(polygon, all_of, alternative);
}

}  // namespace check
