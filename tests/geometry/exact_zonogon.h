// Exact rational geometry of one choice of an affine set: the zonogon
// c0 + sum_j g_j [-1, 1] met with a box, as the closed convex polygon of its
// inequalities a . p <= b and its vertices, and exact tests of segments, rays,
// half-planes and quadrilaterals against it.
#pragma once

#include <gmpxx.h>

#include <vector>

#include "geometry/affine_set.h"
#include "tests/geometry/exact_geometry.h"

namespace exact {

struct Inequality {
  Q ax, ay, b;  // ax x + ay y <= b
};

struct Polygon {
  std::vector<Inequality> sides;
  std::vector<Point> vertices;  // empty: the polygon is empty
};

inline Q Abs(const Q& v) { return v < 0 ? Q(-v) : v; }

// The zonogon with centre c0 and generators g met with the box h. The
// generators must span the plane (then the zonogon is exactly the strip of
// each generator's normal).
inline Polygon ZonogonInBox(const Point& c0, const std::vector<Point>& g, const Box& h) {
  Polygon p;
  for (const Point& gj : g) {
    const Q nx = -gj.y, ny = gj.x;
    if (nx == 0 && ny == 0) continue;
    Q reach = 0;
    for (const Point& gk : g) reach += Abs(nx * gk.x + ny * gk.y);
    const Q at = nx * c0.x + ny * c0.y;
    p.sides.push_back({nx, ny, at + reach});
    p.sides.push_back({-nx, -ny, reach - at});
  }
  p.sides.push_back({Q(1), Q(0), h.x1});
  p.sides.push_back({Q(-1), Q(0), -h.x0});
  p.sides.push_back({Q(0), Q(1), h.y1});
  p.sides.push_back({Q(0), Q(-1), -h.y0});
  for (size_t i = 0; i < p.sides.size(); ++i) {
    for (size_t k = i + 1; k < p.sides.size(); ++k) {
      const Inequality &s = p.sides[i], &t = p.sides[k];
      const Q det = s.ax * t.ay - s.ay * t.ax;
      if (det == 0) continue;
      const Point v{(s.b * t.ay - s.ay * t.b) / det, (s.ax * t.b - s.b * t.ax) / det};
      bool inside = true;
      for (const Inequality& u : p.sides) inside = inside && u.ax * v.x + u.ay * v.y <= u.b;
      if (inside) p.vertices.push_back(v);
    }
  }
  return p;
}

// Some t in [0, t_max] (no upper end when ray) puts e + t d in the polygon.
inline bool PathMeets(const Polygon& p, const Point& e, const Point& d, bool ray) {
  if (p.vertices.empty()) return false;
  Q lo = 0, hi = 1;
  bool bounded = !ray;
  for (const Inequality& s : p.sides) {
    const Q at = s.ax * e.x + s.ay * e.y, run = s.ax * d.x + s.ay * d.y;
    if (run == 0) {
      if (at > s.b) return false;
      continue;
    }
    const Q t = (s.b - at) / run;
    if (run > 0 && (!bounded || t < hi)) {
      hi = t;
      bounded = true;
    }
    if (run < 0 && t > lo) lo = t;
  }
  return !bounded || lo <= hi;
}

// Every vertex (so every point) lies strictly right of the directed line a -> b.
inline bool StrictlyRightOf(const Polygon& p, const Point& a, const Point& b) {
  for (const Point& v : p.vertices) {
    if (SideValue(a, b, v) <= 0) return false;
  }
  return true;
}

// The polygon and the closed convex quadrilateral (corners clockwise) have a
// point in common: no axis among both polygons' edge normals separates them.
inline bool MeetsQuadrilateral(const Polygon& p, const std::vector<Point>& quad) {
  if (p.vertices.empty()) return false;
  std::vector<std::pair<Q, Q>> axes;
  for (const Inequality& s : p.sides) axes.push_back({s.ax, s.ay});
  for (size_t i = 0; i < quad.size(); ++i) {
    const Point &a = quad[i], &b = quad[(i + 1) % quad.size()];
    axes.push_back({b.y - a.y, a.x - b.x});
  }
  for (const auto& [nx, ny] : axes) {
    const Range f = Project(p.vertices, nx, ny), g = Project(quad, nx, ny);
    if (f.hi < g.lo || g.hi < f.lo) return false;
  }
  return true;
}

}  // namespace exact
