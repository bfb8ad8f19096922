/*
 * Proves that an image breaks the Consequence of its statement. Statements 1 and 2 go through
 * StripViolation, which needs either a quadrilateral that holds the whole image or a target region
 * that misses it. Statement 4 needs both a holding quadrilateral and a forbidden step in the
 * global Solutions, which must therefore still hold the steps of this very image when it is
 * called.
 */
#include "catalogue/sure_violations.h"

#include "catalogue/figures.h"
#include "catalogue/moved_image.h"
#include "catalogue/target_region.h"
#include "flow/solution.h"
#include "geometry/half_plane.h"

namespace {

// No state of the box lies in the open half-plane: HalfPlane::SureNotIn.
bool Outside(const HalfPlane& h, const SearchingArea& box) { return h.SureNotIn(box); }

// Negates "H1 and H2, and (H3 and H4, or H5)": missing H1 or H2 is enough, otherwise H5 must be
// missed together with H3 or H4.
bool SurelyOutsideRegion(const SearchingArea& image, int k1, int k2, const TargetRegion& r) {
  const SearchingArea first = Moved(image, k1);
  if (Outside(r.h1, first) || Outside(r.h2, first)) return true;
  const SearchingArea second = Moved(image, k2);
  return Outside(r.h5, second) && (Outside(r.h3, second) || Outside(r.h4, second));
}

bool StripViolation(const SearchingArea& image, int k1, int k2, const TargetRegion& r) {
  if (!IsFinite(image(1)) || !IsFinite(image(2))) return false;
  return SurelyInStripQuad(image, false) || SurelyOutsideRegion(image, k1, k2, r);
}

// The step enclosure (angle a, velocity w) lies surely in a forbidden set.
bool StepSurelyForbidden(const INTERVAL& a, const INTERVAL& w) {
  if (!IsFinite(a) || !IsFinite(w)) return false;
  // The whole enclosure must fit in one set: a = [6.282, 6.285] with w = [-0.2, -0.1] is
  // forbidden, but not with w = [-0.2, 0].
  return a.sup < -6.28 || a.inf > 12.56 || (a.inf > 6.28 && a.sup < 6.29 && w.sup < 0.0);
}

}  // namespace

bool SurelyInStripQuad(const SearchingArea& image, bool only_l_m_r) {
  for (const int k : {0, -1, 1}) {
    const SearchingArea moved = Moved(image, k);
    for (const Parallelogram* q : {&L, &C1, &M, &C2, &R}) {
      if (only_l_m_r && (q == &C1 || q == &C2)) continue;
      // One quadrilateral must hold the whole image under one shift; an image lying partly in L
      // and partly in C1 gives false.
      if (q->SureIn(moved)) return true;
    }
  }
  return false;
}

// In statement 1 the second shift is one turn more than the first; in statement 2 both are equal.
bool SureViolation11(SearchingArea image) { return StripViolation(image, 1, 2, RegionOfStatement1()); }
bool SureViolation12(SearchingArea image) { return StripViolation(image, 0, 1, RegionOfStatement1()); }
bool SureViolation13(SearchingArea image) { return StripViolation(image, -1, 0, RegionOfStatement1()); }
bool SureViolation21(SearchingArea image) { return StripViolation(image, 1, 1, RegionOfStatement2()); }
bool SureViolation22(SearchingArea image) { return StripViolation(image, 0, 0, RegionOfStatement2()); }
bool SureViolation23(SearchingArea image) { return StripViolation(image, -1, -1, RegionOfStatement2()); }

bool SureViolation4(SearchingArea image) {
  if (!IsFinite(image(1)) || !IsFinite(image(2))) return false;
  if (!SurelyInStripQuad(image, true)) return false;
  for (const SOLUTION& step : Solutions) {
    if (StepSurelyForbidden(step.InitEncl(2), step.InitEncl(3))) return true;
  }
  // Also the result when Solutions is empty.
  return false;
}
