// Randomised soundness near the catalogue's own figures: boxes near corners
// and sides of the fifteen quadrilaterals, the half-planes, the segment V-P
// and the four vertical rays of the Consequences, with every Sure... and
// SureNot... answer of true checked in exact rational arithmetic for every
// choice of the figure's coordinates at their interval bounds (Oy, Px and the
// moved corners are not point intervals).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "catalogue/figures.h"
#include "geometry/half_line2.h"
#include "geometry/half_plane.h"
#include "geometry/line_segment.h"
#include "geometry/parallelogram.h"
#include "tests/geometry/exact_geometry.h"
#include "tests/geometry/random_figures.h"

namespace {

using exact::CornerChoices;
using exact::Point;
using exact::Q;

// Boxes drawn per anchor; the ray loop draws three times as many. The count floors at the end of
// each test rest on it, so a smaller value can make them fail with every predicate still correct.
constexpr int kBoxesPerAnchor = 60;

// Held as intervals because a corner such as P has an x that is not a single double, and touching
// boxes may need either bound.
struct Anchor {
  INTERVAL x, y;  // a point of a figure near which boxes are drawn
};

// Random box near the anchor; touching boxes share an edge coordinate with it.
void BoxAt(const Anchor& a, double reach, std::mt19937_64& rng, INTERVAL& X, INTERVAL& Y) {
  random_figures::BoxNear(a.x.inf, a.y.inf, reach, a.x, a.y, rng, X, Y);
}

// A true answer from a predicate is a claim, and each claim is checked against the exact figure. A
// false answer claims nothing, so it is not counted and not checked.
TEST(CatalogueSoundness, Quadrilaterals) {
  std::mt19937_64 rng(31337);
  const Parallelogram* all[] = {&L, &C1, &M, &C2, &R, &L1, &C11, &M1, &C21, &R1, &L2, &C12, &M2, &C22, &R2};
  int sureNot = 0, sureIn = 0, sideMisses = 0;
  for (const Parallelogram* q : all) {
    const auto choices = CornerChoices(*q);
    const Anchor corners[] = {{q->Ax, q->Ay}, {q->Bx, q->By}, {q->Cx, q->Cy}, {q->Dx, q->Dy}};
    for (int c = 0; c < 4; ++c) {
      for (int b = 0; b < kBoxesPerAnchor; ++b) {
        INTERVAL X, Y;
        // A third of the boxes, 20 of the 60 at each corner, use the wide reach 0.3. The other 40
        // stay within the small reach, where a side passes close to the box and a wrong rounding
        // would show.
        BoxAt(corners[c], b % 3 == 0 ? 0.3 : 0.02, rng, X, Y);
        const exact::Box box = exact::ToBox(X, Y);
        const std::vector<Point> samples = exact::SamplePoints(box, rng);
        if (q->SureNotIn(X, Y)) {
          ++sureNot;
          for (const auto& k : choices) {
            // Checked in two ways: the whole box must miss the figure, and no sample point may lie
            // in it, its boundary included.
            ASSERT_FALSE(exact::BoxMeetsConvex(box, k)) << X << " x " << Y;
            for (const Point& p : samples) ASSERT_FALSE(exact::InClosedClockwise(k, p)) << X << " x " << Y;
          }
        }
        if (q->SureIn(X, Y)) {
          ++sureIn;
          for (const auto& k : choices) {
            // Being inside is strict here: a sample point on a side fails, while the check above
            // counts the same point as part of the figure.
            for (const Point& p : samples) ASSERT_TRUE(exact::InOpenClockwise(k, p)) << X << " x " << Y;
          }
        }
        // Long sides AB and CD (statement 3) and end sides AD, C-B (Conditions).
        const bool notAbcd = q->SureNotIntersectedABCD(X, Y), notAd = q->SureNotIntersectedAD(X, Y),
                   notBc = q->SureNotIntersectedBC(X, Y);
        // Each bool adds 0 or 1, so one box can add up to three misses.
        sideMisses += notAbcd + notAd + notBc;
        for (const auto& k : choices) {
          // The corners in k run A, B, C, D, so AB is k[0], k[1] and CD is k[2], k[3]. Two points
          // given as a convex figure stand for the segment between them.
          if (notAbcd) {
            ASSERT_FALSE(exact::BoxMeetsConvex(box, {k[0], k[1]})) << X << " x " << Y;
            ASSERT_FALSE(exact::BoxMeetsConvex(box, {k[2], k[3]})) << X << " x " << Y;
          }
          if (notAd) {
            ASSERT_FALSE(exact::BoxMeetsConvex(box, {k[0], k[3]})) << X << " x " << Y;
          }
          if (notBc) {
            ASSERT_FALSE(exact::BoxMeetsConvex(box, {k[2], k[1]})) << X << " x " << Y;
          }
        }
      }
    }
  }
  // The floors keep the test from passing on nothing: predicates that answered false throughout
  // would reach no assertion above.
  EXPECT_GT(sureNot, 100);
  EXPECT_GT(sureIn, 10);
  EXPECT_GT(sideMisses, 100);
}

struct NamedHalfPlane {
  std::string name;
  HalfPlane h;
};

TEST(CatalogueSoundness, HalfPlanesOfTheConsequences) {
  const INTERVAL pBelow = Py - 1.0, vAbove = 1.0 + Vy;
  // Five lines, each listed in both directions. Turning a line round swaps its two sides, so both
  // sides of each line are tested as the inside.
  const std::vector<NamedHalfPlane> planes = {{"D2->U", {D2x, D2y, Ux, Uy}},   {"O->B2", {Ox, Oy, B2x, B2y}},
                                              {"P'->P", {Px, pBelow, Px, Py}}, {"P->V", {Px, Py, Vx, Vy}},
                                              {"V->V'", {Vx, Vy, Vx, vAbove}}, {"U->D2", {Ux, Uy, D2x, D2y}},
                                              {"B2->O", {B2x, B2y, Ox, Oy}},   {"V'->V", {Vx, vAbove, Vx, Vy}},
                                              {"V->P", {Vx, Vy, Px, Py}},      {"P->P'", {Px, Py, Px, pBelow}}};
  std::mt19937_64 rng(2718);
  int decisive = 0;
  for (const NamedHalfPlane& np : planes) {
    const HalfPlane& h = np.h;
    const auto choices = exact::BoundChoices({h.Ax, h.Ay, h.Bx, h.By});
    for (const Anchor& a : {Anchor{h.Ax, h.Ay}, Anchor{h.Bx, h.By}}) {
      for (int b = 0; b < kBoxesPerAnchor; ++b) {
        INTERVAL X, Y;
        BoxAt(a, b % 3 == 0 ? 0.5 : 0.01, rng, X, Y);
        const exact::Box box = exact::ToBox(X, Y);
        const std::vector<Point> samples = exact::SamplePoints(box, rng);
        const bool sure = h.SureIn(X, Y), sureNot = h.SureNotIn(X, Y);
        decisive += sure + sureNot;
        for (const auto& k : choices) {
          for (const Point& p : samples) {
            // The choices hold Ax, Ay, Bx, By in that order, so the line runs from (k[0], k[1]) to
            // (k[2], k[3]). Points on the line have value 0 and belong to the outside, hence GT
            // for one claim and LE for the other.
            const Q v = exact::SideValue({k[0], k[1]}, {k[2], k[3]}, p);
            if (sure) {
              ASSERT_GT(v, 0) << np.name << " " << X << " x " << Y;
            }
            if (sureNot) {
              ASSERT_LE(v, 0) << np.name << " " << X << " x " << Y;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(decisive, 500);
}

TEST(CatalogueSoundness, SegmentAndRaysOfStatement3) {
  std::mt19937_64 rng(1618);
  // The initialiser takes both x values first and then both y values, unlike the half-planes,
  // which take point after point.
  const LineSegment vp{Vx, Px, Vy, Py};
  const HalfLine2 rays[] = {HalfLine2(Px, Py, Px, Py - 1.0), HalfLine2(Vx, Vy, Vx, 1.0 + Vy),
                            HalfLine2(B2x, B2y, Ox, Oy), HalfLine2(D2x, D2y, Ux, Uy)};
  int misses = 0;
  const auto segChoices = exact::BoundChoices({vp.Ax, vp.Ay, vp.Bx, vp.By});
  // The third anchor is the middle of the segment: (7.5 + 2.466) / 2 = 4.983 and (2 - 0.516) / 2 =
  // 0.742. Boxes there test the side away from both ends.
  for (const Anchor& a : {Anchor{Vx, Vy}, Anchor{Px, Py}, Anchor{INTERVAL(4.983), INTERVAL(0.742)}}) {
    for (int b = 0; b < kBoxesPerAnchor; ++b) {
      INTERVAL X, Y;
      BoxAt(a, b % 3 == 0 ? 0.5 : 0.01, rng, X, Y);
      if (!vp.SureNotIntersected(X, Y)) continue;
      ++misses;
      for (const auto& k : segChoices) {
        ASSERT_FALSE(exact::BoxMeetsConvex(exact::ToBox(X, Y), {{k[0], k[1]}, {k[2], k[3]}})) << X << " x " << Y;
      }
    }
  }
  for (const HalfLine2& r : rays) {
    const auto choices = exact::BoundChoices({r.Ax, r.Ay});
    const Q dir(r.Down == 0 ? 1 : -1);
    for (int b = 0; b < 3 * kBoxesPerAnchor; ++b) {
      INTERVAL X, Y;
      // Moves the anchor 0, 0.3, 0.6 or 0.9 along the ray, up or down as the ray runs. As 3 and 4
      // have no common factor, each offset meets both the wide and the narrow reach.
      const double along = (b % 4) * 0.3 * (r.Down == 0 ? 1 : -1);
      BoxAt(Anchor{r.Ax, r.Ay + along}, b % 3 == 0 ? 0.3 : 0.005, rng, X, Y);
      if (!r.SureNotIntersected(X, Y)) continue;
      ++misses;
      // Only the start point varies over its bounds; the direction is exactly vertical.
      for (const auto& k : choices) {
        ASSERT_FALSE(exact::BoxMeetsRay(exact::ToBox(X, Y), {k[0], k[1]}, {Q(0), dir})) << X << " x " << Y;
      }
    }
  }
  EXPECT_GT(misses, 200);
}

}  // namespace
