#include "flow/linear_image.h"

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
