#include "check/exact_zonotope.h"

#include <algorithm>

namespace check {

namespace {

// Half the width of the zonotope's projection on n: sum |n . g_j|.
Rational HalfExtent(const Zonotope& z, const Rational& nx, const Rational& ny) {
  Rational sum = 0;
  for (const Point& g : z.generators) sum += abs(nx * g.x + ny * g.y);
  return sum;
}

// The zonotope and the points are strictly apart along n.
bool ApartAlong(const Zonotope& z, const std::vector<Point>& points, const Rational& nx, const Rational& ny) {
  Rational lo = nx * points[0].x + ny * points[0].y, hi = lo;
  for (size_t i = 1; i < points.size(); ++i) {
    const Rational v = nx * points[i].x + ny * points[i].y;
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
  const Rational c = nx * z.centre.x + ny * z.centre.y;
  const Rational h = HalfExtent(z, nx, ny);
  return c + h < lo || hi < c - h;
}

}  // namespace

// Two disjoint convex polygons are strictly separated along the normal of an
// edge of one of them (or, when both are collinear, along an axis); the
// zonotope's edges are parallel to its generators.
bool ZonotopeMeetsConvexPolygon(const Zonotope& z, const std::vector<Point>& corners) {
  if (corners.empty()) return false;
  if (ApartAlong(z, corners, 1, 0) || ApartAlong(z, corners, 0, 1)) return false;
  for (const Point& g : z.generators) {
    if (sgn(g.x) == 0 && sgn(g.y) == 0) continue;
    if (ApartAlong(z, corners, g.y, -g.x)) return false;
  }
  for (size_t i = 0; i < corners.size(); ++i) {
    const Point& p = corners[i];
    const Point& q = corners[(i + 1) % corners.size()];
    if (p.x == q.x && p.y == q.y) continue;
    if (ApartAlong(z, corners, q.y - p.y, p.x - q.x)) return false;
  }
  return true;
}

// SideValue is affine in z: its least value over the zonotope is its value at
// the centre minus sum |L(g_j)|, L its linear part.
bool ZonotopeInOpenHalfPlane(const Zonotope& z, const DirectedLine& line) {
  const Rational dy = line.to.y - line.from.y;
  const Rational dx = line.to.x - line.from.x;
  return SideValue(line, z.centre) - HalfExtent(z, dy, -dx) > 0;
}

// Liang-Barsky: the segment e + t (f - e), t in [0, 1], kept where each of the
// four sides allows it.
bool ClipSegmentToBox(const ExactBox& box, Point* e, Point* f) {
  const Rational dx = f->x - e->x, dy = f->y - e->y;
  Rational t0 = 0, t1 = 1;
  // Each side asks p t <= q.
  const Rational p[4] = {-dx, dx, -dy, dy};
  const Rational q[4] = {e->x - box.x_lo, box.x_hi - e->x, e->y - box.y_lo, box.y_hi - e->y};
  for (int k = 0; k < 4; ++k) {
    if (sgn(p[k]) == 0) {
      if (sgn(q[k]) < 0) return false;
      continue;
    }
    const Rational t = q[k] / p[k];
    if (sgn(p[k]) < 0) {
      if (t > t0) t0 = t;
    } else if (t < t1) {
      t1 = t;
    }
  }
  if (t0 > t1) return false;
  const Point start{e->x + t0 * dx, e->y + t0 * dy};
  *f = Point{e->x + t1 * dx, e->y + t1 * dy};
  *e = start;
  return true;
}

}  // namespace check
