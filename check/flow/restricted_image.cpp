#include "check/flow/restricted_image.h"

#include <cmath>

#include "check/flow/balls.h"
#include "check/flow/ranges.h"

namespace check::flow {
namespace {

bool Inside(Range part, Range whole) {
  return std::isfinite(part.lo) && std::isfinite(part.hi) && whole.lo <= part.lo && part.lo <= part.hi &&
         part.hi <= whole.hi;
}

// The ball T of t = (x - c - m) / R for x in `part`, with c + m ± R the ball the flow makes of
// `mapped` (BallFromRange, then centre c = its midpoint and offset = ball - c, as SetFromBox and
// the parameters' midpoints do). False when R = 0: then the input is a point and its
// generator is zero.
bool CoordinateBall(Range mapped, Range part, slong prec, arb_ptr t) {
  BallArray ball(1), centre(1), offset(1), radius(1);
  BallFromRange(ball[0], mapped, prec);
  arb_get_mid_arb(centre[0], ball[0]);
  arb_sub(offset[0], ball[0], centre[0], prec);
  if (mag_is_zero(arb_radref(offset[0]))) return false;
  arf_set_mag(arb_midref(radius[0]), arb_radref(offset[0]));
  mag_zero(arb_radref(radius[0]));
  BallFromRange(t, part, prec);
  arb_sub(t, t, centre[0], prec);
  arb_sub_arf(t, t, arb_midref(offset[0]), prec);
  arb_div(t, t, radius[0], prec);
  return true;
}

// z += mid(T) g and g := rad(T) g rounded to doubles, its rounding error added to z: for
// t = mid(T) + s rad(T), t g = mid(T) g + s d + s (rad(T) g - d) with |s| <= 1.
bool Restrict(arb_srcptr t, std::array<double, 2>& g, Vec2& z, slong prec) {
  BallArray term(1), scale(1), rounded(1);
  arf_set_mag(arb_midref(scale[0]), arb_radref(t));
  mag_zero(arb_radref(scale[0]));
  bool finite = true;
  for (int i = 0; i < kDim; ++i) {
    arb_set_d(term[0], g[i]);
    arb_mul_arf(term[0], term[0], arb_midref(t), prec);
    arb_add(z[i], z[i], term[0], prec);
    arb_set_d(term[0], g[i]);
    arb_mul(term[0], term[0], scale[0], prec);
    const double d = arf_get_d(arb_midref(term[0]), ARF_RND_NEAR);
    if (!std::isfinite(d)) finite = false;
    arb_set_d(rounded[0], d);
    arb_sub(term[0], term[0], rounded[0], prec);
    arb_add_error(z[i], term[0]);
    g[i] = d;
  }
  return finite;
}

PeriodImage Refused(const char* why) {
  PeriodImage out;
  out.why = why;
  return out;
}

}  // namespace

PeriodImage RestrictPeriodImage(const FlowSettings& settings, const PeriodImage& image, const InputBox& mapped,
                                const InputBox& part) {
  const ZonotopeEnclosure& zonotope = image.zonotope;
  if (!image.ok || !zonotope.ok || zonotope.generators.size() < 4) return Refused("no final set to restrict");
  const Range inputs_mapped[4] = {mapped.angle, mapped.velocity, mapped.parameters.damping,
                                  mapped.parameters.forcing};
  const Range inputs_part[4] = {part.angle, part.velocity, part.parameters.damping, part.parameters.forcing};
  for (int k = 0; k < 4; ++k) {
    if (!Inside(inputs_part[k], inputs_mapped[k])) return Refused("the part is not inside the mapped box");
  }
  const slong prec = settings.precision;
  PeriodImage out;
  out.zonotope = zonotope;
  Vec2 z;
  BallFromRange(z[0], zonotope.angle, prec);
  BallFromRange(z[1], zonotope.velocity, prec);
  // Generators 0, 1 are the start state's, 4, 5 (when tracked) the parameters'; 2, 3 hold
  // the remainder part and keep t in [-1, 1].
  const size_t generator_of[4] = {0, 1, 4, 5};
  BallArray t(1);
  bool finite = true;
  for (int k = 0; k < 4; ++k) {
    if (generator_of[k] >= out.zonotope.generators.size()) continue;
    if (!CoordinateBall(inputs_mapped[k], inputs_part[k], prec, t[0])) continue;
    finite = Restrict(t[0], out.zonotope.generators[generator_of[k]], z, prec) && finite;
  }
  out.zonotope.angle = RangeFromBall(z[0]);
  out.zonotope.velocity = RangeFromBall(z[1]);
  // The hull: z plus the sum of |g_j| in each component.
  for (const std::array<double, 2>& g : out.zonotope.generators) {
    for (int i = 0; i < kDim; ++i) {
      BallArray spread(1);
      arb_set_d(spread[0], g[i]);
      arb_add_error(z[i], spread[0]);
    }
  }
  const Range hull[2] = {RangeFromBall(z[0]), RangeFromBall(z[1])};
  const Range whole[2] = {image.angle, image.velocity};
  Range met[2];
  for (int i = 0; i < kDim; ++i) {
    met[i] = Range{std::fmax(hull[i].lo, whole[i].lo), std::fmin(hull[i].hi, whole[i].hi)};
    if (!(std::isfinite(met[i].lo) && std::isfinite(met[i].hi))) finite = false;
    if (!(met[i].lo <= met[i].hi)) return Refused("the restricted set misses the image box");
  }
  if (!finite) return Refused("the restricted set is not finite");
  out.angle = met[0];
  out.velocity = met[1];
  for (int k = 0; k < 4; ++k) {
    if (generator_of[k] < out.zonotope.generators.size()) {
      const std::array<double, 2>& g = out.zonotope.generators[generator_of[k]];
      out.shares[k] = std::hypot(g[0], g[1]);
    }
  }
  out.ok = true;
  return out;
}

PeriodImage RestrictPeriodImage(const PeriodImage& image, const InputBox& mapped, const InputBox& part) {
  return RestrictPeriodImage(DefaultFlowSettings(), image, mapped, part);
}

}  // namespace check::flow
