#include "geometry/affine_predicates.h"

#include <cmath>

#include "geometry/clipped_path.h"
#include "geometry/segment_test.h"

namespace {

Path SegmentPath(const INTERVAL& Ex, const INTERVAL& Ey, const INTERVAL& Fx, const INTERVAL& Fy) {
  return Path{Ex, Ey, Fx - Ex, Fy - Ey, 1.0};
}

// The closed segment E F misses the set: by the box test on its box, or on
// its zonogon.
bool SegmentMisses(const INTERVAL& Ex, const INTERVAL& Ey, const INTERVAL& Fx, const INTERVAL& Fy,
                   const AffineSet& set) {
  return !SegmentMayMeet(Ex, Ey, Fx, Fy, set.H[0], set.H[1]) || PathMisses(SegmentPath(Ex, Ey, Fx, Fy), set);
}

// The range of the line value dy x - dx y of the directed line P -> Q over
// the set, and the line's constant, as SideOfLine forms them for a box.
struct SetLineValue {
  INTERVAL D, K;
};

SetLineValue LineValueOver(const INTERVAL& Px, const INTERVAL& Py, const INTERVAL& Qx, const INTERVAL& Qy,
                           const AffineSet& set) {
  const INTERVAL dy = Qy - Py;
  const INTERVAL dx = Qx - Px;
  return SetLineValue{Projection(set, dy, -dx), (dy * Px) - (dx * Py)};
}

// The set lies strictly left of the directed side P -> Q: outside a
// clockwise quadrilateral beyond that side.
bool BeyondSide(const INTERVAL& Px, const INTERVAL& Py, const INTERVAL& Qx, const INTERVAL& Qy,
                const AffineSet& set) {
  const SetLineValue v = LineValueOver(Px, Py, Qx, Qy, set);
  return v.D.sup < v.K.inf;
}

// The quadrilateral's and the zonogon's projections on the normal of
// generator j are strictly apart.
bool ApartOnGenerator(const Parallelogram& q, const AffineSet& set, int j) {
  const INTERVAL nx(-Mid(set.G[j][1])), ny(Mid(set.G[j][0]));
  if (nx.inf == 0.0 && ny.inf == 0.0) return false;
  const INTERVAL corners = Hull(Hull((nx * q.Ax) + (ny * q.Ay), (nx * q.Bx) + (ny * q.By)),
                                Hull((nx * q.Cx) + (ny * q.Cy), (nx * q.Dx) + (ny * q.Dy)));
  return Disjoint(corners, Projection(set, nx, ny));
}

}  // namespace

bool SureNotIntersected(const LineSegment& s, const AffineSet& set) {
  if (!s.Finite() || !IsFinite(set)) return false;
  return SegmentMisses(s.Ax, s.Ay, s.Bx, s.By, set);
}

bool SureNotIntersected(const HalfLine2& ray, const AffineSet& set) {
  if (!ray.Finite() || !IsFinite(set)) return false;
  if (ray.SureNotIntersected(set.H[0], set.H[1])) return true;
  return PathMisses(Path{ray.Ax, ray.Ay, INTERVAL(0.0), INTERVAL(ray.Down == 0 ? 1.0 : -1.0), INFINITY}, set);
}

bool SureIn(const HalfPlane& h, const AffineSet& set) {
  if (!h.Finite() || !IsFinite(set)) return false;
  if (h.SureIn(set.H[0], set.H[1])) return true;
  const SetLineValue v = LineValueOver(h.Ax, h.Ay, h.Bx, h.By, set);
  return v.D.inf > v.K.sup;
}

bool SureNotIn(const Parallelogram& q, const AffineSet& set) {
  if (!q.Finite() || !IsFinite(set)) return false;
  if (q.SureNotIn(set.H[0], set.H[1])) return true;
  if (BeyondSide(q.Ax, q.Ay, q.Bx, q.By, set) || BeyondSide(q.Bx, q.By, q.Cx, q.Cy, set) ||
      BeyondSide(q.Cx, q.Cy, q.Dx, q.Dy, set) || BeyondSide(q.Dx, q.Dy, q.Ax, q.Ay, set)) {
    return true;
  }
  for (int j = 0; j < set.generators; ++j) {
    if (ApartOnGenerator(q, set, j)) return true;
  }
  return false;
}

bool SureNotIntersectedABCD(const Parallelogram& q, const AffineSet& set) {
  if (!q.Finite() || !IsFinite(set)) return false;
  if (q.SureNotIntersectedABCD(set.H[0], set.H[1])) return true;
  return SegmentMisses(q.Ax, q.Ay, q.Bx, q.By, set) && SegmentMisses(q.Cx, q.Cy, q.Dx, q.Dy, set);
}
