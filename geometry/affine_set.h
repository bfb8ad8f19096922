// An enclosure of a set of the plane by its affine form: the zonogon
//   Z = { c + sum_j g_j t_j : c in C, g_j in G_j, t_j in [-1, 1] }
// (C and every generator G_j are interval vectors: the set holds every
// choice of their points) met with the box H. A map's image of a box, written
// so, keeps the thin slanted shape that its interval hull H loses.
#pragma once

#include "interval/interval.h"

struct AffineSet {
  static constexpr int kMaxGenerators = 4;
  INTERVAL C[2];                  // centre (x, y)
  INTERVAL G[kMaxGenerators][2];  // generators (x, y), the first `generators` of them
  int generators = 0;
  INTERVAL H[2];  // the box the zonogon is met with
};

// Every interval of the set has finite bounds.
bool IsFinite(const AffineSet& s);

// An enclosure of n . p over every point p of the set, for the direction
// n = (nx, ny): the zonogon's range n.C + sum_j |n.G_j| [-1, 1] met with the
// box's range n.H, both outward. When the two are disjoint the set is empty
// and the zonogon's range is returned.
INTERVAL Projection(const AffineSet& s, const INTERVAL& nx, const INTERVAL& ny);
