/*
 * Builds the half-planes of both target regions from the figures' points, where the order of the
 * two points decides which side is meant. Statement 2 uses the five lines of statement 1 with each
 * direction reversed, and H3 and H5 trade places.
 */
#include "catalogue/target_region.h"

#include "catalogue/figures.h"
#include "catalogue/moved_image.h"

namespace {

HalfPlane Through(const INTERVAL& ax, const INTERVAL& ay, const INTERVAL& bx, const INTERVAL& by) {
  return HalfPlane{ax, ay, bx, by};
}

}  // namespace

TargetRegion RegionOfStatement1() {
  return TargetRegion{Through(D2x, D2y, Ux, Uy), Through(Ox, Oy, B2x, B2y), Through(Px, PBelowY(), Px, Py),
                      Through(Px, Py, Vx, Vy), Through(Vx, Vy, Vx, VAboveY())};
}

TargetRegion RegionOfStatement2() {
  return TargetRegion{Through(Ux, Uy, D2x, D2y), Through(B2x, B2y, Ox, Oy), Through(Vx, VAboveY(), Vx, Vy),
                      Through(Vx, Vy, Px, Py), Through(Px, Py, Px, PBelowY())};
}
