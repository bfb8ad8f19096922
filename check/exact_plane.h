// Exact plane geometry on rational numbers: boxes against segments, convex
// polygons, open half-planes and vertical rays. Every answer is the exact
// answer for the closed box and the exact figure; nothing is rounded.
#pragma once

#include <gmpxx.h>

#include <array>
#include <vector>

namespace check {

using Rational = mpq_class;

struct Point {
  Rational x, y;
};

// The closed box [x_lo, x_hi] x [y_lo, y_hi]; x is the angle, y the velocity.
struct ExactBox {
  Rational x_lo, x_hi, y_lo, y_hi;
};

ExactBox ExactBoxOf(double x_lo, double x_hi, double y_lo, double y_hi);
std::array<Point, 4> CornersOf(const ExactBox& box);

// A directed line from `from` to `to`; its open right side (y upward) is the
// set of points z with SideValue(line, z) > 0.
struct DirectedLine {
  Point from, to;
};
Rational SideValue(const DirectedLine& line, const Point& z);

// The closed segment from e to f has a point in common with the closed box.
bool BoxMeetsSegment(const ExactBox& box, const Point& e, const Point& f);

// The closed convex polygon with these corners (in order around it, either
// sense) has a point in common with the closed box.
bool BoxMeetsConvexPolygon(const ExactBox& box, const std::vector<Point>& corners);

// Every point of the closed box lies strictly right of the line.
bool BoxInOpenHalfPlane(const ExactBox& box, const DirectedLine& line);

// The closed vertical ray x = start.x, y >= start.y (upward) or y <= start.y
// (downward) has a point in common with the closed box.
bool BoxMeetsVerticalRay(const ExactBox& box, const Point& start, bool downward);

// Every point of the closed box lies in the intersection of the open right
// sides of `all_of`, or in the open right side of `alternative`.
bool BoxInUnion(const ExactBox& box, const std::vector<DirectedLine>& all_of,
                const DirectedLine& alternative);

// Convex polygons are given by their corners in order around them (either
// sense); one or two points (a point, a segment) are allowed.

// The convex hull of the points: its corners counterclockwise, without repeats
// or collinear corners; one or two points when all the points are collinear.
std::vector<Point> ConvexHull(std::vector<Point> points);

// The closed convex polygons have a point in common.
bool ConvexPolygonsMeet(const std::vector<Point>& a, const std::vector<Point>& b);

// Every point of the closed convex polygon lies strictly right of the line.
bool PolygonInOpenHalfPlane(const std::vector<Point>& polygon, const DirectedLine& line);

// As BoxInUnion, for a closed convex polygon.
bool PolygonInUnion(const std::vector<Point>& polygon, const std::vector<DirectedLine>& all_of,
                    const DirectedLine& alternative);

// The part of a convex polygon on the closed left side of the line (where
// SideValue <= 0); empty when nothing of the polygon is there.
std::vector<Point> ClipToClosedLeft(const std::vector<Point>& polygon, const DirectedLine& line);

}  // namespace check
