#include "flow/linear_image.h"

#include <algorithm>

SearchingArea RestrictedImage(const LinearImage& f, const SearchingArea& box) {
  INTERVAL out[2];
  for (int i = 0; i < 2; ++i) {
    INTERVAL sum = INTERVAL(f.u[i]) + f.R[i];
    for (int k = 0; k < Dimension(box) && k < 4; ++k) {
      if (f.M[i][k] == 0.0) continue;  // a constant parameter, or no dependence
      sum = sum + INTERVAL(f.M[i][k]) * (box(k + 1) - INTERVAL(f.centre[k]));
    }
    // Both hold the image, so they meet; the hull alone if they did not.
    out[i] = Disjoint(sum, f.hull[i]) ? f.hull[i] : Intersect(sum, f.hull[i]);
  }
  return SearchingArea(out[0], out[1]);
}

namespace {

// A radius of x about m, rounded up: no point of x is farther from m.
double RadiusAbout(const INTERVAL& x, double m) {
  return std::max((INTERVAL(x.sup) - INTERVAL(m)).sup, (INTERVAL(m) - INTERVAL(x.inf)).sup);
}

}  // namespace

AffineSet AffineImage(const LinearImage& f, const SearchingArea& box) {
  AffineSet set;
  const SearchingArea hull = RestrictedImage(f, box);
  for (int i = 0; i < 2; ++i) {
    set.C[i] = INTERVAL(f.u[i]) + f.R[i];
    set.H[i] = hull(i + 1);
  }
  for (int k = 0; k < std::min(Dimension(box), 4); ++k) {
    if (f.M[0][k] == 0.0 && f.M[1][k] == 0.0) continue;
    const double m = Mid(box(k + 1));
    const INTERVAL r(RadiusAbout(box(k + 1), m));
    const INTERVAL offset = INTERVAL(m) - INTERVAL(f.centre[k]);
    for (int i = 0; i < 2; ++i) {
      set.C[i] = set.C[i] + INTERVAL(f.M[i][k]) * offset;
      set.G[set.generators][i] = INTERVAL(f.M[i][k]) * r;
    }
    ++set.generators;
  }
  return set;
}
