// The test shared by the Consequences of statements 1, 2 and 4: the image,
// moved by 0, -1 and +1 turns, lies surely outside each given quadrilateral.
#pragma once

#include <initializer_list>

#include "geometry/parallelogram.h"
#include "interval/searching_area.h"

// For k = 0, -1, +1 in this order and, within each k, the quadrilaterals in
// the order given: SureNotIn(S(k)). False at the first that fails.
bool SurelyOffQuadrilaterals(const SearchingArea& image, std::initializer_list<const Parallelogram*> quads);
