#include "check/exact_plane.h"

#include <algorithm>

namespace check {

ExactBox ExactBoxOf(double x_lo, double x_hi, double y_lo, double y_hi) {
  // mpq_class(double) is exact: every finite double is a dyadic rational.
  return ExactBox{Rational(x_lo), Rational(x_hi), Rational(y_lo), Rational(y_hi)};
}

std::array<Point, 4> CornersOf(const ExactBox& box) {
  return {Point{box.x_lo, box.y_lo}, Point{box.x_hi, box.y_lo}, Point{box.x_hi, box.y_hi},
          Point{box.x_lo, box.y_hi}};
}

Rational SideValue(const DirectedLine& line, const Point& z) {
  const Rational dy = line.to.y - line.from.y;
  const Rational dx = line.to.x - line.from.x;
  return dy * (z.x - line.from.x) - dx * (z.y - line.from.y);
}

namespace {

// The side values at the four corners: a linear function takes its extremes
// over a box at corners, so these decide on which side the whole box lies.
std::array<Rational, 4> CornerSides(const ExactBox& box, const DirectedLine& line) {
  const std::array<Point, 4> corners = CornersOf(box);
  return {SideValue(line, corners[0]), SideValue(line, corners[1]), SideValue(line, corners[2]),
          SideValue(line, corners[3])};
}

bool AllPositive(const std::array<Rational, 4>& v) {
  return std::all_of(v.begin(), v.end(), [](const Rational& s) { return sgn(s) > 0; });
}
bool AllNegative(const std::array<Rational, 4>& v) {
  return std::all_of(v.begin(), v.end(), [](const Rational& s) { return sgn(s) < 0; });
}

// The closed bounding rectangle of the points meets the closed box.
bool BoundsMeet(const ExactBox& box, const std::vector<Point>& points) {
  Rational x_min = points[0].x, x_max = points[0].x, y_min = points[0].y, y_max = points[0].y;
  for (const Point& p : points) {
    if (p.x < x_min) x_min = p.x;
    if (p.x > x_max) x_max = p.x;
    if (p.y < y_min) y_min = p.y;
    if (p.y > y_max) y_max = p.y;
  }
  return x_max >= box.x_lo && x_min <= box.x_hi && y_max >= box.y_lo && y_min <= box.y_hi;
}

// Twice the signed area (positive when the corners run counterclockwise).
Rational TwiceSignedArea(const std::vector<Point>& corners) {
  Rational sum = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const Point& p = corners[i];
    const Point& q = corners[(i + 1) % corners.size()];
    sum += p.x * q.y - q.x * p.y;
  }
  return sum;
}

}  // namespace

// Two closed convex sets in the plane are disjoint exactly when some edge
// normal of one of them separates them strictly. For a box and a segment the
// candidates are the two axes and the segment's normal.
bool BoxMeetsSegment(const ExactBox& box, const Point& e, const Point& f) {
  if (!BoundsMeet(box, {e, f})) return false;
  const std::array<Rational, 4> sides = CornerSides(box, DirectedLine{e, f});
  return !AllPositive(sides) && !AllNegative(sides);
}

// The same separation argument: the axes and the normals of the polygon's sides.
bool BoxMeetsConvexPolygon(const ExactBox& box, const std::vector<Point>& corners) {
  if (!BoundsMeet(box, corners)) return false;
  // Clockwise corners (negative area) have the polygon on the right of every
  // side; counterclockwise ones on the left. The box is outside beyond a side
  // when all its corners lie strictly on the other side.
  const bool clockwise = sgn(TwiceSignedArea(corners)) < 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const DirectedLine side{corners[i], corners[(i + 1) % corners.size()]};
    const std::array<Rational, 4> sides = CornerSides(box, side);
    if (clockwise ? AllNegative(sides) : AllPositive(sides)) return false;
  }
  return true;
}

bool BoxInOpenHalfPlane(const ExactBox& box, const DirectedLine& line) {
  return AllPositive(CornerSides(box, line));
}

bool BoxMeetsVerticalRay(const ExactBox& box, const Point& start, bool downward) {
  if (start.x < box.x_lo || start.x > box.x_hi) return false;
  return downward ? box.y_lo <= start.y : box.y_hi >= start.y;
}

std::vector<Point> ClipToClosedLeft(const std::vector<Point>& polygon, const DirectedLine& line) {
  std::vector<Point> out;
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const Point& cur = polygon[i];
    const Point& next = polygon[(i + 1) % n];
    const Rational v_cur = SideValue(line, cur);
    const Rational v_next = SideValue(line, next);
    const bool keep_cur = sgn(v_cur) <= 0;
    const bool keep_next = sgn(v_next) <= 0;
    if (keep_cur) out.push_back(cur);
    if (keep_cur != keep_next) {
      // One value is <= 0 and the other > 0, so v_cur - v_next is not zero;
      // the crossing point has side value exactly 0.
      const Rational t = v_cur / (v_cur - v_next);
      out.push_back(Point{cur.x + t * (next.x - cur.x), cur.y + t * (next.y - cur.y)});
    }
  }
  return out;
}

namespace {

// The least and greatest value of n . z over the points.
void Projection(const std::vector<Point>& points, const Rational& nx, const Rational& ny, Rational* lo,
                Rational* hi) {
  *lo = *hi = nx * points[0].x + ny * points[0].y;
  for (size_t i = 1; i < points.size(); ++i) {
    const Rational v = nx * points[i].x + ny * points[i].y;
    if (v < *lo) *lo = v;
    if (v > *hi) *hi = v;
  }
}

bool SeparatedAlong(const std::vector<Point>& a, const std::vector<Point>& b, const Rational& nx,
                    const Rational& ny) {
  Rational a_lo, a_hi, b_lo, b_hi;
  Projection(a, nx, ny, &a_lo, &a_hi);
  Projection(b, nx, ny, &b_lo, &b_hi);
  return a_hi < b_lo || b_hi < a_lo;
}

bool SeparatedByAnEdgeNormal(const std::vector<Point>& edges_of, const std::vector<Point>& a,
                             const std::vector<Point>& b) {
  for (size_t i = 0; i < edges_of.size(); ++i) {
    const Point& p = edges_of[i];
    const Point& q = edges_of[(i + 1) % edges_of.size()];
    if (p.x == q.x && p.y == q.y) continue;
    if (SeparatedAlong(a, b, q.y - p.y, p.x - q.x)) return true;
  }
  return false;
}

// Cross product of (a - o) and (b - o): positive when o, a, b turn counterclockwise.
Rational Turn(const Point& o, const Point& a, const Point& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

// Andrew's monotone chain, exact.
std::vector<Point> ConvexHull(std::vector<Point> points) {
  std::sort(points.begin(), points.end(),
            [](const Point& p, const Point& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
  points.erase(std::unique(points.begin(), points.end(),
                           [](const Point& p, const Point& q) { return p.x == q.x && p.y == q.y; }),
               points.end());
  if (points.size() < 3) return points;
  std::vector<Point> hull(2 * points.size());
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {  // lower chain
    while (k >= 2 && sgn(Turn(hull[k - 2], hull[k - 1], points[i])) <= 0) --k;
    hull[k++] = points[i];
  }
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {  // upper chain
    while (k >= lower && sgn(Turn(hull[k - 2], hull[k - 1], points[i])) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);  // the last point repeats the first
  return hull;
}

// Two disjoint compact convex sets are strictly separated along a normal of
// an edge of their difference set a - b, whose edges are edges of a or of b.
// When a - b is a segment or a point (both sets collinear), a coordinate axis
// separates them instead, so both axes are tried as well.
bool ConvexPolygonsMeet(const std::vector<Point>& a, const std::vector<Point>& b) {
  if (SeparatedAlong(a, b, 1, 0) || SeparatedAlong(a, b, 0, 1)) return false;
  return !SeparatedByAnEdgeNormal(a, a, b) && !SeparatedByAnEdgeNormal(b, a, b);
}

// A linear function takes its least value over a convex polygon at a corner.
bool PolygonInOpenHalfPlane(const std::vector<Point>& polygon, const DirectedLine& line) {
  return std::all_of(polygon.begin(), polygon.end(),
                     [&line](const Point& z) { return sgn(SideValue(line, z)) > 0; });
}

// The points of the polygon outside the alternative's open side form the
// convex polygon P ∩ {SideValue <= 0}; it lies in the open convex
// intersection exactly when all its corners do.
bool PolygonInUnion(const std::vector<Point>& polygon, const std::vector<DirectedLine>& all_of,
                    const DirectedLine& alternative) {
  const std::vector<Point> rest = ClipToClosedLeft(polygon, alternative);
  for (const Point& p : rest) {
    for (const DirectedLine& line : all_of) {
      if (sgn(SideValue(line, p)) <= 0) return false;
    }
  }
  return true;
}

bool BoxInUnion(const ExactBox& box, const std::vector<DirectedLine>& all_of,
                const DirectedLine& alternative) {
  const std::array<Point, 4> corners = CornersOf(box);
  return PolygonInUnion(std::vector<Point>(corners.begin(), corners.end()), all_of, alternative);
}

}  // namespace check
