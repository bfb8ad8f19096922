// The test shared by the Consequences of statements 1, 2 and 4: the image,
// moved by 0, -1 and +1 turns, lies surely outside each given quadrilateral.
#pragma once

#include <initializer_list>

#include "catalogue/image_forms.h"
#include "catalogue/moved_image.h"
#include "geometry/parallelogram.h"

// For k = 0, -1, +1 in this order and, within each k, the quadrilaterals in
// the order given: SureNotIn(S(k)). False at the first that fails. Image is
// a SearchingArea or an AffineSet.
template <class Image>
bool SurelyOffQuadrilaterals(const Image& image, std::initializer_list<const Parallelogram*> quads) {
  for (const int k : {0, -1, 1}) {
    const Image moved = Moved(image, k);
    for (const Parallelogram* q : quads) {
      if (!SureNotIn(*q, moved)) return false;
    }
  }
  return true;
}
