/*
 * Shifts the angle of an image and leaves its velocity untouched; for k = 0 the interval comes
 * back as it is, so the unmoved image gains no width.
 */
#include "catalogue/moved_image.h"

#include "catalogue/figures.h"

namespace {

INTERVAL MovedAngle(const INTERVAL& x, int k) {
  switch (k) {
    case 0:
      return x;
    case 1:
      return x + Pi2;
    case -1:
      return x - Pi2;
    default:
      return x + (static_cast<double>(k) * Pi2);
  }
}

}  // namespace

SearchingArea Moved(const SearchingArea& image, int k) { return SearchingArea(MovedAngle(image(1), k), image(2)); }

AffineSet Moved(const AffineSet& image, int k) {
  // Copying first keeps whatever the set holds besides the two angles.
  AffineSet moved = image;
  moved.C[0] = MovedAngle(image.C[0], k);
  moved.H[0] = MovedAngle(image.H[0], k);
  return moved;
}

INTERVAL PBelowY() { return Py - 1.0; }
INTERVAL VAboveY() { return 1.0 + Vy; }
