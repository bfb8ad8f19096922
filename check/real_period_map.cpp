/*
 * Converts the checker's plain bounds to the flow code's ranges, encloses the period map on them,
 * and copies the result back into a MapImage. The PeriodImage itself is kept behind a shared
 * pointer when it has a usable zonotope. A closure in the result then derives images of parts of
 * the same box from it.
 */
#include "check/real_period_map.h"

#include <memory>

#include "check/flow/period_map.h"
#include "check/flow/restricted_image.h"

namespace check {

namespace {

Range RangeOf(const Bounds& b) { return Range{b.lo, b.hi}; }

flow::InputBox FlowBoxOf(const InputBox& b) {
  return flow::InputBox{RangeOf(b.angle), RangeOf(b.velocity),
                        FlowParameters{RangeOf(b.parameters.damping), RangeOf(b.parameters.forcing)}};
}

// The image without its steps.
MapImage ImageOf(const PeriodImage& p) {
  MapImage image;
  image.ok = p.ok;
  image.why = p.why;
  image.angle = Bounds{p.angle.lo, p.angle.hi};
  image.velocity = Bounds{p.velocity.lo, p.velocity.hi};
  // Zonotope, generators and shares are copied only when both the image and its zonotope
  // succeeded. RealPeriodMap reads has_zonotope to decide whether restricting is possible.
  if (p.ok && p.zonotope.ok) {
    image.has_zonotope = true;
    image.zonotope_angle = Bounds{p.zonotope.angle.lo, p.zonotope.angle.hi};
    image.zonotope_velocity = Bounds{p.zonotope.velocity.lo, p.zonotope.velocity.hi};
    image.generators.assign(p.zonotope.generators.begin(), p.zonotope.generators.end());
    image.has_shares = true;
    image.shares = p.shares;
  }
  return image;
}

}  // namespace

MapImage RealPeriodMap(Bounds angle, Bounds velocity, const ParameterBox& parameters, bool with_steps) {
  const FlowParameters box{RangeOf(parameters.damping), RangeOf(parameters.forcing)};
  auto p = std::make_shared<PeriodImage>(EnclosePeriodMap(RangeOf(angle), RangeOf(velocity), box, with_steps));
  MapImage image = ImageOf(*p);
  image.steps.reserve(p->steps.size());
  for (const StepEnclosure& s : p->steps) {
    image.steps.push_back(TrajectoryPiece{Bounds{s.time.lo, s.time.hi}, Bounds{s.angle.lo, s.angle.hi},
                                          Bounds{s.velocity.lo, s.velocity.hi}});
  }
  if (image.has_zonotope) {
    // The steps are already copied into image, so they are dropped before the closure takes its
    // share in p.
    p->steps.clear();
    const InputBox made{angle, velocity, parameters};
    // p is captured by value, which keeps the PeriodImage alive after this call returns.
    image.restricted = [p, made](const InputBox& part, MapImage* out) {
      *out = ImageOf(flow::RestrictPeriodImage(*p, FlowBoxOf(made), FlowBoxOf(part)));
      return out->ok;
    };
  }
  return image;
}

}  // namespace check
