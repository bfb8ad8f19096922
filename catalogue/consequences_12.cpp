// Consequences of statements 1 and 2: the image, moved by -1, 0 and +1 turns,
// lies surely outside the strip, and moved by fixed numbers of turns it lies
// surely in a region bounded by lines through D2, B2, O, U, P and V.
#include "catalogue/cond_cons.h"
#include "catalogue/figures.h"
#include "catalogue/moved_image.h"
#include "catalogue/off_strip.h"
#include "catalogue/image_forms.h"
#include "catalogue/target_region.h"
#include "geometry/half_plane.h"

namespace {

// On an affine image each alternative, H3 and H4 or H5, is decided on the
// whole set: a set that lies partly in the one and partly in the other is
// not settled.
template <class Image>
bool StripConsequence(const Image& image, int k1, int k2, const TargetRegion& region) {
  if (!SurelyOffQuadrilaterals(image, {&L, &C1, &M, &C2, &R})) return false;
  const Image first = Moved(image, k1);
  if (!SureIn(region.h1, first)) return false;
  if (!SureIn(region.h2, first)) return false;
  const Image second = Moved(image, k2);
  if (SureIn(region.h3, second) && SureIn(region.h4, second)) return true;
  return SureIn(region.h5, second);
}

}  // namespace

bool PendulumConsequence11(SearchingArea image) { return StripConsequence(image, 1, 2, RegionOfStatement1()); }
bool PendulumConsequence12(SearchingArea image) { return StripConsequence(image, 0, 1, RegionOfStatement1()); }
bool PendulumConsequence13(SearchingArea image) { return StripConsequence(image, -1, 0, RegionOfStatement1()); }
bool PendulumConsequence21(SearchingArea image) { return StripConsequence(image, 1, 1, RegionOfStatement2()); }
bool PendulumConsequence22(SearchingArea image) { return StripConsequence(image, 0, 0, RegionOfStatement2()); }
bool PendulumConsequence23(SearchingArea image) { return StripConsequence(image, -1, -1, RegionOfStatement2()); }
bool PendulumAffineConsequence11(const AffineSet& image) { return StripConsequence(image, 1, 2, RegionOfStatement1()); }
bool PendulumAffineConsequence12(const AffineSet& image) { return StripConsequence(image, 0, 1, RegionOfStatement1()); }
bool PendulumAffineConsequence13(const AffineSet& image) { return StripConsequence(image, -1, 0, RegionOfStatement1()); }
bool PendulumAffineConsequence21(const AffineSet& image) { return StripConsequence(image, 1, 1, RegionOfStatement2()); }
bool PendulumAffineConsequence22(const AffineSet& image) { return StripConsequence(image, 0, 0, RegionOfStatement2()); }
bool PendulumAffineConsequence23(const AffineSet& image) { return StripConsequence(image, -1, -1, RegionOfStatement2()); }
