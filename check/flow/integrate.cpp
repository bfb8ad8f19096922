#include "check/flow/integrate.h"

#include <cmath>

#include "check/flow/lohner_set.h"
#include "check/flow/ranges.h"
#include "check/flow/step.h"

namespace check::flow {
namespace {

bool TooWide(const Vec2& box, double max_radius) {
  for (int c = 0; c < kDim; ++c) {
    if (!arb_is_finite(box[c]) || mag_cmp_2exp_si(arb_radref(box[c]), 62) > 0) return true;
    if (mag_get_d(arb_radref(box[c])) > max_radius) return true;
  }
  return false;
}

bool ValidRange(Range r) { return std::isfinite(r.lo) && std::isfinite(r.hi) && r.lo <= r.hi; }

}  // namespace

void Integrate(const Oscillator& eq, const FlowSettings& settings, Range angle, Range velocity,
               arb_srcptr t_end, bool with_steps, FlowResult& out) {
  out.ok = false;
  out.steps.clear();
  out.step_count = 0;
  if (!ValidRange(angle) || !ValidRange(velocity)) {
    out.why = "start box is not a finite box";
    return;
  }
  if (settings.order < 2 || settings.order + 2 > kMaxTerms) {
    out.why = "Taylor order outside the buffers";
    return;
  }
  LohnerSet set;
  SetFromBox(set, angle, velocity, settings.precision);
  StepWork work;
  BallArray t(1);
  arb_zero(t[0]);
  for (;;) {
    if (out.step_count >= settings.max_steps) {
      out.why = "too many steps";
      return;
    }
    const StepStatus status =
        TakeStep(eq, settings, t[0], t_end, set, work, with_steps ? &out.steps : nullptr, out.why);
    if (status == StepStatus::kFailed) return;
    ++out.step_count;
    if (TooWide(set.box, settings.max_radius)) {
      out.why = "enclosure too wide";
      return;
    }
    if (status == StepStatus::kReachedEnd) break;
  }
  Assign(out.end, set.box);
  OuterZonotope(set, out.zonotope, settings.precision);
  out.ok = true;
}

PeriodImage EnclosePeriodMapWith(const FlowSettings& settings, Range angle, Range velocity,
                                 bool with_steps) {
  const Oscillator pendulum(Restoring::kSine, settings.precision);
  FlowResult flow;
  Integrate(pendulum, settings, angle, velocity, pendulum.period(), with_steps, flow);
  PeriodImage image;
  image.why = flow.why;
  image.steps = std::move(flow.steps);
  if (!flow.ok) return image;
  image.angle = RangeFromBall(flow.end[0]);
  image.velocity = RangeFromBall(flow.end[1]);
  if (!ValidRange(image.angle) || !ValidRange(image.velocity)) {
    image.why = "image not finite";
    return image;
  }
  image.zonotope = flow.zonotope;
  image.ok = true;
  return image;
}

}  // namespace check::flow
