// Consequences of statement 3: the image, moved by k and k + 1 turns, surely
// meets none of the long sides of the strip, the segment from V to P and the
// vertical rays below P, above V, above B2 and below D2.
#include "catalogue/cond_cons.h"
#include "catalogue/figures.h"
#include "catalogue/moved_image.h"
#include "catalogue/image_forms.h"
#include "geometry/half_line2.h"
#include "geometry/line_segment.h"

namespace {

template <class Image>
bool ClearOfCurves(const Image& image, int k) {
  const Image here = Moved(image, k);
  for (const Parallelogram* q : {&L, &C1, &M, &C2, &R}) {
    if (!SureNotIntersectedABCD(*q, here)) return false;
  }
  const Image next = Moved(image, k + 1);
  const LineSegment vp{Vx, Px, Vy, Py};
  if (!SureNotIntersected(vp, here) || !SureNotIntersected(vp, next)) return false;
  const HalfLine2 belowP(Px, Py, Px, PBelowY());
  if (!SureNotIntersected(belowP, here) || !SureNotIntersected(belowP, next)) return false;
  const HalfLine2 aboveV(Vx, Vy, Vx, VAboveY());
  if (!SureNotIntersected(aboveV, here) || !SureNotIntersected(aboveV, next)) return false;
  const HalfLine2 aboveB2(B2x, B2y, Ox, Oy);
  if (!SureNotIntersected(aboveB2, here)) return false;
  const HalfLine2 belowD2(D2x, D2y, Ux, Uy);
  return SureNotIntersected(belowD2, here);
}

}  // namespace

bool PendulumConsequence31(SearchingArea image) { return ClearOfCurves(image, 1); }
bool PendulumConsequence32(SearchingArea image) { return ClearOfCurves(image, 0); }
bool PendulumConsequence33(SearchingArea image) { return ClearOfCurves(image, -1); }
bool PendulumAffineConsequence31(const AffineSet& image) { return ClearOfCurves(image, 1); }
bool PendulumAffineConsequence32(const AffineSet& image) { return ClearOfCurves(image, 0); }
bool PendulumAffineConsequence33(const AffineSet& image) { return ClearOfCurves(image, -1); }
