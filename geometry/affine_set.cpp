/*
 * Checks an affine set's bounds and encloses its range along a direction, the quantity
 * separating-axis tests compare.
 */
#include "geometry/affine_set.h"

bool IsFinite(const AffineSet& s) {
  bool finite = IsFinite(s.C[0]) && IsFinite(s.C[1]) && IsFinite(s.H[0]) && IsFinite(s.H[1]);
  for (int j = 0; j < s.generators; ++j) finite = finite && IsFinite(s.G[j][0]) && IsFinite(s.G[j][1]);
  return finite;
}

INTERVAL Projection(const AffineSet& s, const INTERVAL& nx, const INTERVAL& ny) {
  const INTERVAL unit(-1.0, 1.0);
  INTERVAL zonogon = (nx * s.C[0]) + (ny * s.C[1]);
  // Multiplying by [-1, 1] makes each term symmetric: a generator projecting to [2, 3] adds [-3,
  // 3].
  for (int j = 0; j < s.generators; ++j) zonogon = zonogon + ((nx * s.G[j][0]) + (ny * s.G[j][1])) * unit;
  const INTERVAL box = (nx * s.H[0]) + (ny * s.H[1]);
  return Disjoint(zonogon, box) ? zonogon : Intersect(zonogon, box);
}
