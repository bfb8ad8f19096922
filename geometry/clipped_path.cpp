/*
 * Proves that a path misses an affine set by narrowing t to the set's box, then comparing
 * projections of the remaining piece and the set. Finding no separating axis proves nothing, so
 * the answer is then false.
 */
#include "geometry/clipped_path.h"

#include <algorithm>
#include <cmath>

namespace {

// 1 / d over an interval d of one sign: [1 / d.sup, 1 / d.inf], outward.
INTERVAL Reciprocal(const INTERVAL& d) {
  const INTERVAL one(1.0);
  return INTERVAL((one / d.sup).inf, (one / d.inf).sup);
}

bool OneSign(const INTERVAL& d) { return d.inf > 0.0 || d.sup < 0.0; }

// The path's projection on n: n.E + T (n.D).
INTERVAL PathProjection(const Path& path, const INTERVAL& t, const INTERVAL& nx, const INTERVAL& ny) {
  return (nx * path.Ex) + (ny * path.Ey) + t * ((nx * path.Dx) + (ny * path.Dy));
}

bool ApartOn(const Path& path, const INTERVAL& t, const AffineSet& set, double nx, double ny) {
  if (nx == 0.0 && ny == 0.0) return false;
  const INTERVAL x(nx), y(ny);
  return Disjoint(PathProjection(path, t, x, y), Projection(set, x, y));
}

}  // namespace

INTERVAL ClipToBox(const Path& path, const INTERVAL H[2], bool& empty) {
  double lo = 0.0, hi = path.t_max;
  const INTERVAL* E[2] = {&path.Ex, &path.Ey};
  const INTERVAL* D[2] = {&path.Dx, &path.Dy};
  for (int i = 0; i < 2; ++i) {
    // A direction that may be zero gives no bounded quotient; skipping the axis only leaves the
    // range wider.
    if (!OneSign(*D[i])) continue;
    // With E = 0, D = [1, 2] and H = [2, 4], t is [2, 4] * [0.5, 1] = [1, 4].
    const INTERVAL t = (H[i] - *E[i]) * Reciprocal(*D[i]);
    lo = std::max(lo, t.inf);
    hi = std::min(hi, t.sup);
  }
  empty = lo > hi;
  return empty ? INTERVAL() : INTERVAL(lo, hi);
}

bool PathMisses(const Path& path, const AffineSet& set) {
  bool empty = false;
  const INTERVAL t = ClipToBox(path, set.H, empty);
  if (empty) return true;
  if (!std::isfinite(t.sup)) return false;
  // Any nonzero normal can prove separation, so taking midpoints costs sharpness, not correctness.
  if (ApartOn(path, t, set, -Mid(path.Dy), Mid(path.Dx))) return true;
  for (int j = 0; j < set.generators; ++j) {
    if (ApartOn(path, t, set, -Mid(set.G[j][1]), Mid(set.G[j][0]))) return true;
  }
  return false;
}
