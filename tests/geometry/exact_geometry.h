// Exact plane geometry on rationals, used to check the interval predicates.
// Every double is a rational, so boxes and figure coordinates taken at their
// interval bounds convert without error, and every decision here is exact.
#pragma once

#include <gmpxx.h>

#include <random>
#include <vector>

#include "geometry/parallelogram.h"
#include "interval/interval.h"

namespace exact {

using Q = mpq_class;

struct Point {
  Q x, y;
};

struct Box {
  Q x0, x1, y0, y1;
};

inline Box ToBox(const INTERVAL& X, const INTERVAL& Y) { return Box{Q(X.inf), Q(X.sup), Q(Y.inf), Q(Y.sup)}; }

inline std::vector<Point> Corners(const Box& b) {
  return {{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}};
}

// Positive strictly right of the directed line p -> q, zero on it (y upward).
inline Q SideValue(const Point& p, const Point& q, const Point& t) {
  return (q.y - p.y) * (t.x - p.x) - (q.x - p.x) * (t.y - p.y);
}

// Every choice of bounds for a list of interval coordinates: each coordinate
// at its inf or its sup (point coordinates give one choice).
inline std::vector<std::vector<Q>> BoundChoices(const std::vector<INTERVAL>& coords) {
  std::vector<std::vector<Q>> out(1);
  for (const INTERVAL& c : coords) {
    std::vector<std::vector<Q>> next;
    for (const auto& partial : out) {
      for (double bound : {c.inf, c.sup}) {
        auto extended = partial;
        extended.push_back(Q(bound));
        next.push_back(std::move(extended));
        if (c.inf == c.sup) break;
      }
    }
    out = std::move(next);
  }
  return out;
}

// Every choice of a quadrilateral's corners at the bounds of its coordinates,
// each as the corners A, B, C, D.
inline std::vector<std::vector<Point>> CornerChoices(const Parallelogram& q) {
  std::vector<std::vector<Point>> out;
  for (const auto& c : BoundChoices({q.Ax, q.Ay, q.Bx, q.By, q.Cx, q.Cy, q.Dx, q.Dy})) {
    out.push_back({{c[0], c[1]}, {c[2], c[3]}, {c[4], c[5]}, {c[6], c[7]}});
  }
  return out;
}

// Closed convex polygon given clockwise (a point or a segment also serve).
inline bool InClosedClockwise(const std::vector<Point>& poly, const Point& t) {
  for (size_t i = 0; i < poly.size(); ++i) {
    if (SideValue(poly[i], poly[(i + 1) % poly.size()], t) < 0) return false;
  }
  return true;
}
inline bool InOpenClockwise(const std::vector<Point>& poly, const Point& t) {
  for (size_t i = 0; i < poly.size(); ++i) {
    if (SideValue(poly[i], poly[(i + 1) % poly.size()], t) <= 0) return false;
  }
  return true;
}

struct Range {
  Q lo, hi;
};

inline Range Project(const std::vector<Point>& pts, const Q& nx, const Q& ny) {
  Range r{nx * pts[0].x + ny * pts[0].y, nx * pts[0].x + ny * pts[0].y};
  for (const Point& p : pts) {
    const Q v = nx * p.x + ny * p.y;
    if (v < r.lo) r.lo = v;
    if (v > r.hi) r.hi = v;
  }
  return r;
}

// Separating-axis test: the closed box and the closed convex hull of pts
// (a point, a segment or a convex polygon in boundary order) have a point in
// common. Candidate axes are the box's edge normals and the hull's.
inline bool BoxMeetsConvex(const Box& b, const std::vector<Point>& pts) {
  const std::vector<Point> box = Corners(b);
  std::vector<std::pair<Q, Q>> axes = {{Q(1), Q(0)}, {Q(0), Q(1)}};
  const size_t edges = pts.size() < 2 ? 0 : (pts.size() == 2 ? 1 : pts.size());
  for (size_t i = 0; i < edges; ++i) {
    const Point& p = pts[i];
    const Point& q = pts[(i + 1) % pts.size()];
    axes.push_back({q.y - p.y, p.x - q.x});
  }
  for (const auto& [nx, ny] : axes) {
    const Range f = Project(pts, nx, ny), g = Project(box, nx, ny);
    if (f.hi < g.lo || g.hi < f.lo) return false;
  }
  return true;
}

// The closed ray {a + t u : t >= 0} meets the closed box. Separating axes:
// the box's edge normals and the normal of u.
inline bool BoxMeetsRay(const Box& b, const Point& a, const Point& u) {
  const std::vector<Point> box = Corners(b);
  const std::vector<std::pair<Q, Q>> axes = {{Q(1), Q(0)}, {Q(0), Q(1)}, {u.y, -u.x}};
  for (const auto& [nx, ny] : axes) {
    const Range g = Project(box, nx, ny);
    const Q start = nx * a.x + ny * a.y;
    const Q run = nx * u.x + ny * u.y;
    if (run >= 0 && g.hi < start) return false;  // ray projects to [start, +inf) or a point
    if (run <= 0 && g.lo > start) return false;  // (-inf, start] or a point
  }
  return true;
}

// Points of the box: the corners, points on each edge and interior points,
// all exact rationals.
inline std::vector<Point> SamplePoints(const Box& b, std::mt19937_64& rng) {
  std::vector<Point> pts = Corners(b);
  std::uniform_int_distribution<int> pick(1, 1023);
  auto along = [&](const Q& lo, const Q& hi, int k) -> Q { return lo + (hi - lo) * Q(k) / 1024; };
  for (int i = 0; i < 3; ++i) {
    const int s = i == 0 ? 512 : pick(rng);
    pts.push_back({along(b.x0, b.x1, s), b.y0});
    pts.push_back({along(b.x0, b.x1, s), b.y1});
    pts.push_back({b.x0, along(b.y0, b.y1, s)});
    pts.push_back({b.x1, along(b.y0, b.y1, s)});
  }
  for (int i = 0; i < 6; ++i) pts.push_back({along(b.x0, b.x1, pick(rng)), along(b.y0, b.y1, pick(rng))});
  return pts;
}

}  // namespace exact
