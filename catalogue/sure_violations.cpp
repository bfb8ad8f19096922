#include "catalogue/sure_violations.h"

#include "catalogue/figures.h"
#include "catalogue/moved_image.h"
#include "flow/solution.h"
#include "geometry/half_plane.h"

namespace {

// The half-planes H1 to H5 of statements 1 and 2 (each the open side right
// of its directed line). A state satisfies the region when it lies in H1 and
// H2 (image moved by k1) and in H3 and H4, or in H5 (moved by k2).
struct Region {
  HalfPlane h1, h2, h3, h4, h5;
};

HalfPlane Line(const INTERVAL& ax, const INTERVAL& ay, const INTERVAL& bx, const INTERVAL& by) {
  return HalfPlane{ax, ay, bx, by};
}

// Left of D2 and of B2; right of P and below the line P->V, or right of V.
Region RegionOne() {
  return Region{Line(D2x, D2y, Ux, Uy), Line(Ox, Oy, B2x, B2y), Line(Px, PBelowY(), Px, Py), Line(Px, Py, Vx, Vy),
                Line(Vx, Vy, Vx, VAboveY())};
}

// Right of D2 and of B2; left of V and above the line V->P, or left of P.
Region RegionTwo() {
  return Region{Line(Ux, Uy, D2x, D2y), Line(B2x, B2y, Ox, Oy), Line(Vx, VAboveY(), Vx, Vy), Line(Vx, Vy, Px, Py),
                Line(Px, Py, Px, PBelowY())};
}

// No state of the box lies in the open half-plane: HalfPlane::SureNotIn.
bool Outside(const HalfPlane& h, const SearchingArea& box) { return h.SureNotIn(box); }

bool SurelyOutsideRegion(const SearchingArea& image, int k1, int k2, const Region& r) {
  const SearchingArea first = Moved(image, k1);
  if (Outside(r.h1, first) || Outside(r.h2, first)) return true;
  const SearchingArea second = Moved(image, k2);
  return Outside(r.h5, second) && (Outside(r.h3, second) || Outside(r.h4, second));
}

bool StripViolation(const SearchingArea& image, int k1, int k2, const Region& r) {
  if (!IsFinite(image(1)) || !IsFinite(image(2))) return false;
  return SurelyInStripQuad(image, false) || SurelyOutsideRegion(image, k1, k2, r);
}

// The step enclosure (angle a, velocity w) lies surely in a forbidden set.
bool StepSurelyForbidden(const INTERVAL& a, const INTERVAL& w) {
  if (!IsFinite(a) || !IsFinite(w)) return false;
  return a.sup < -6.28 || a.inf > 12.56 || (a.inf > 6.28 && a.sup < 6.29 && w.sup < 0.0);
}

}  // namespace

bool SurelyInStripQuad(const SearchingArea& image, bool only_l_m_r) {
  for (const int k : {0, -1, 1}) {
    const SearchingArea moved = Moved(image, k);
    for (const Parallelogram* q : {&L, &C1, &M, &C2, &R}) {
      if (only_l_m_r && (q == &C1 || q == &C2)) continue;
      if (q->SureIn(moved)) return true;
    }
  }
  return false;
}

bool SureViolation11(SearchingArea image) { return StripViolation(image, 1, 2, RegionOne()); }
bool SureViolation12(SearchingArea image) { return StripViolation(image, 0, 1, RegionOne()); }
bool SureViolation13(SearchingArea image) { return StripViolation(image, -1, 0, RegionOne()); }
bool SureViolation21(SearchingArea image) { return StripViolation(image, 1, 1, RegionTwo()); }
bool SureViolation22(SearchingArea image) { return StripViolation(image, 0, 0, RegionTwo()); }
bool SureViolation23(SearchingArea image) { return StripViolation(image, -1, -1, RegionTwo()); }

bool SureViolation4(SearchingArea image) {
  if (!IsFinite(image(1)) || !IsFinite(image(2))) return false;
  if (!SurelyInStripQuad(image, true)) return false;
  for (const SOLUTION& step : Solutions) {
    if (StepSurelyForbidden(step.InitEncl(2), step.InitEncl(3))) return true;
  }
  return false;
}
