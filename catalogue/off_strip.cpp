/*
 * Tests three shifted copies of an image against the given quadrilaterals.
 */
#include "catalogue/off_strip.h"

#include "catalogue/moved_image.h"

bool SurelyOffQuadrilaterals(const SearchingArea& image, std::initializer_list<const Parallelogram*> quads) {
  for (const int k : {0, -1, 1}) {
    const SearchingArea moved = Moved(image, k);
    for (const Parallelogram* q : quads) {
      // False means not proven outside, rather than proven inside.
      if (!q->SureNotIn(moved)) return false;
    }
  }
  return true;
}
