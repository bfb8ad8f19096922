// The final set of a mapped box restricted to a part of it: its box and zonotope hold the
// high-precision point trajectories from the corners and the centre of the part, for parts in
// the state and in the parameters, at a corner and off-centre; the restriction shrinks the
// inputs' generators; parts outside the mapped box and images without a final set are refused.
#include <arb.h>
#include <gtest/gtest.h>

#include <cmath>

#include "check/flow/integrate.h"
#include "check/flow/period_map.h"
#include "check/flow/restricted_image.h"
#include "check/flow/settings.h"
#include "zonotope_membership.h"

namespace check {
namespace {

using flow::InputBox;

// The end state of one start and one parameter point, with the tight settings.
struct PointEnd {
  bool ok;
  flow::BallArray x{1}, v{1};
};
void TightEnd(double x0, double v0, double c, double a, PointEnd& out) {
  const flow::FlowSettings tight = flow::TightFlowSettings();
  flow::BallArray damping(1), forcing(1);
  arb_set_d(damping[0], c);
  arb_set_d(forcing[0], a);
  const flow::Oscillator pendulum(flow::Restoring::kSine, damping[0], forcing[0], false, tight.precision);
  flow::FlowResult result;
  flow::Integrate(pendulum, tight, {x0, x0}, {v0, v0}, pendulum.period(), false, result);
  out.ok = result.ok;
  arb_set(out.x[0], result.end[0]);
  arb_set(out.v[0], result.end[1]);
}

bool HoldsBall(Range r, arb_srcptr ball) {
  flow::BallArray lo(1), hi(1);
  arb_set_d(lo[0], r.lo);
  arb_set_d(hi[0], r.hi);
  return arb_le(lo[0], ball) && arb_le(ball, hi[0]);
}

// The part of `r` from fraction `from` to `to` of its width.
Range Slice(Range r, double from, double to) {
  return Range{r.lo + from * (r.hi - r.lo), to == 1 ? r.hi : r.lo + to * (r.hi - r.lo)};
}

InputBox SliceOf(const InputBox& b, const double (&from)[4], const double (&to)[4]) {
  return InputBox{Slice(b.angle, from[0], to[0]), Slice(b.velocity, from[1], to[1]),
                  FlowParameters{Slice(b.parameters.damping, from[2], to[2]),
                                 Slice(b.parameters.forcing, from[3], to[3])}};
}

double At(Range r, int f) { return f == 0 ? r.lo + (r.hi - r.lo) / 2 : f < 0 ? r.lo : r.hi; }

const InputBox kMapped[] = {
    {{0.5 - 4e-3, 0.5 + 4e-3}, {0.3 - 4e-3, 0.3 + 4e-3}, {{0.099, 0.101}, {0.99, 1.01}}},
    {{2.4 - 1e-2, 2.4 + 1e-2}, {-0.2 - 1e-2, -0.2 + 1e-2}, {{0.099, 0.101}, {1.0, 1.0}}},
    {{4.5 - 2e-3, 4.5 + 2e-3}, {-1.5 - 2e-3, -1.5 + 2e-3}, {{0.0999, 0.1001}, {0.999, 1.001}}},
};

// Parts as fractions of each input's range: an eighth at the low corner, an off-centre slab
// at the high corner, a slice thin in the parameters only, and the whole box.
struct Part {
  double from[4], to[4];
};
const Part kParts[] = {
    {{0, 0, 0, 0}, {0.125, 0.125, 0.125, 0.125}},
    {{0.75, 0.6, 0.9, 0.8}, {1, 1, 1, 1}},
    {{0, 0, 0.3, 0.55}, {1, 1, 0.35, 0.6}},
    {{0, 0, 0, 0}, {1, 1, 1, 1}},
};

TEST(RestrictedImage, HoldsPointTrajectoriesOfThePart) {
  for (const InputBox& mapped : kMapped) {
    const PeriodImage image = EnclosePeriodMap(mapped.angle, mapped.velocity, mapped.parameters, false);
    ASSERT_TRUE(image.ok) << image.why;
    for (const Part& p : kParts) {
      const InputBox part = SliceOf(mapped, p.from, p.to);
      const PeriodImage restricted = flow::RestrictPeriodImage(image, mapped, part);
      ASSERT_TRUE(restricted.ok) << restricted.why;
      flow::testing::ZonotopeMembership member(restricted.zonotope);
      for (int fx = -1; fx <= 1; ++fx) {
        for (int fv = -1; fv <= 1; fv += 2) {
          for (int fc = -1; fc <= 1; fc += 2) {
            for (int fa = -1; fa <= 1; fa += 2) {
              PointEnd end;
              TightEnd(At(part.angle, fx), At(part.velocity, fv), At(part.parameters.damping, fc),
                       At(part.parameters.forcing, fa), end);
              ASSERT_TRUE(end.ok);
              EXPECT_TRUE(HoldsBall(restricted.angle, end.x[0]) && HoldsBall(restricted.velocity, end.v[0]))
                  << "box, part " << (&p - kParts) << " start " << fx << fv << fc << fa;
              EXPECT_TRUE(member.Holds(end.x[0], end.v[0]))
                  << "zonotope, part " << (&p - kParts) << " start " << fx << fv << fc << fa;
            }
          }
        }
      }
    }
  }
}

// The restriction is what makes an ancestor's set useful: the part's image is much narrower
// than the mapped box's, and the zonotope keeps the remainder generators as they were.
TEST(RestrictedImage, ShrinksTheInputsGeneratorsOnly) {
  const InputBox& mapped = kMapped[0];
  const PeriodImage image = EnclosePeriodMap(mapped.angle, mapped.velocity, mapped.parameters, false);
  ASSERT_TRUE(image.ok);
  ASSERT_EQ(image.zonotope.generators.size(), 6u);
  const PeriodImage restricted = flow::RestrictPeriodImage(image, mapped, SliceOf(mapped, kParts[0].from, kParts[0].to));
  ASSERT_TRUE(restricted.ok);
  EXPECT_LT(restricted.angle.hi - restricted.angle.lo, 0.25 * (image.angle.hi - image.angle.lo));
  for (size_t j : {0u, 1u, 4u, 5u}) {
    EXPECT_NEAR(std::hypot(restricted.zonotope.generators[j][0], restricted.zonotope.generators[j][1]),
                std::hypot(image.zonotope.generators[j][0], image.zonotope.generators[j][1]) / 8, 1e-9);
  }
  for (size_t j : {2u, 3u}) {
    EXPECT_EQ(restricted.zonotope.generators[j], image.zonotope.generators[j]);
  }
}

TEST(RestrictedImage, RefusesPartsOutsideAndImagesWithoutASet) {
  const InputBox& mapped = kMapped[0];
  const PeriodImage image = EnclosePeriodMap(mapped.angle, mapped.velocity, mapped.parameters, false);
  ASSERT_TRUE(image.ok);
  InputBox outside = mapped;
  outside.parameters.forcing.hi = 1.02;
  EXPECT_FALSE(flow::RestrictPeriodImage(image, mapped, outside).ok);
  InputBox reversed = mapped;
  reversed.angle = Range{mapped.angle.hi, mapped.angle.lo};
  EXPECT_FALSE(flow::RestrictPeriodImage(image, mapped, reversed).ok);
  PeriodImage failed = image;
  failed.ok = false;
  EXPECT_FALSE(flow::RestrictPeriodImage(failed, mapped, mapped).ok);
}

}  // namespace
}  // namespace check
