// Boxes and auxiliary points the Consequences build from the image of a box.
#pragma once

#include "geometry/affine_set.h"
#include "interval/interval.h"
#include "interval/searching_area.h"

// The image moved by k whole turns in the angle: (x + k * Pi2, v). The angle
// is x for k = 0, x - Pi2 for k = -1, x + Pi2 for k = +1, otherwise
// x + (k * Pi2) with the product formed first.
SearchingArea Moved(const SearchingArea& image, int k);
// The same for an affine image: its centre's angle and its box's angle
// move so, its generators stay.
AffineSet Moved(const AffineSet& image, int k);

// P' = (Px, Py - 1), one unit below P; V' = (Vx, 1 + Vy), one unit above V.
INTERVAL PBelowY();
INTERVAL VAboveY();
