/*
 * Shifts an image by whole turns, adding the interval Pi2 so that the moved angle remains an
 * enclosure.
 */
#include "catalogue/moved_image.h"

#include "catalogue/figures.h"

SearchingArea Moved(const SearchingArea& image, int k) {
  const INTERVAL& x = image(1);
  switch (k) {
    // Without Pi2 arithmetic the angle's bounds are not widened.
    case 0:
      return SearchingArea(x, image(2));
    case 1:
      return SearchingArea(x + Pi2, image(2));
    case -1:
      return SearchingArea(x - Pi2, image(2));
    default:
      return SearchingArea(x + (static_cast<double>(k) * Pi2), image(2));
  }
}

INTERVAL PBelowY() { return Py - 1.0; }
INTERVAL VAboveY() { return 1.0 + Vy; }
