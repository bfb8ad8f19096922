#include "check/real_period_map.h"

#include "check/flow/period_map.h"

namespace check {

MapImage RealPeriodMap(Bounds angle, Bounds velocity, const ParameterBox& parameters, bool with_steps) {
  const FlowParameters box{Range{parameters.damping.lo, parameters.damping.hi},
                           Range{parameters.forcing.lo, parameters.forcing.hi}};
  const PeriodImage p = EnclosePeriodMap(Range{angle.lo, angle.hi}, Range{velocity.lo, velocity.hi}, box, with_steps);
  MapImage image;
  image.ok = p.ok;
  image.why = p.why;
  image.angle = Bounds{p.angle.lo, p.angle.hi};
  image.velocity = Bounds{p.velocity.lo, p.velocity.hi};
  if (p.ok && p.zonotope.ok) {
    image.has_zonotope = true;
    image.zonotope_angle = Bounds{p.zonotope.angle.lo, p.zonotope.angle.hi};
    image.zonotope_velocity = Bounds{p.zonotope.velocity.lo, p.zonotope.velocity.hi};
    image.generators.assign(p.zonotope.generators.begin(), p.zonotope.generators.end());
    image.has_shares = true;
    image.shares = p.shares;
  }
  image.steps.reserve(p.steps.size());
  for (const StepEnclosure& s : p.steps) {
    image.steps.push_back(TrajectoryPiece{Bounds{s.time.lo, s.time.hi}, Bounds{s.angle.lo, s.angle.hi},
                                          Bounds{s.velocity.lo, s.velocity.hi}});
  }
  return image;
}

}  // namespace check
