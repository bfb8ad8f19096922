/*
 * Carries a box of start states from t = 0 to a ball of end times by repeated steps, then turns
 * the final set into a period image. The two public entry points differ in the oscillator they
 * build; both then run Integrate over its period. One LohnerSet and one StepWork are handed from
 * step to step. Failure is reported as ok = false with a reason in why, so results count only
 * after ok has been tested.
 */
#include "check/flow/integrate.h"

#include <cmath>

#include "check/flow/lohner_set.h"
#include "check/flow/ranges.h"
#include "check/flow/step.h"

namespace check::flow {
namespace {

bool TooWide(const Vec2& box, double max_radius) {
  for (int c = 0; c < kDim; ++c) {
    // A radius above 2^62 is too wide whatever max_radius says, and this is settled before the
    // conversion to double.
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
  // The enclosure test reads the coefficient of order p + 1, so orders 0 to p + 1 need p + 2
  // terms: order 20 needs 22.
  if (settings.order < 2 || settings.order + 2 > kMaxTerms) {
    out.why = "Taylor order outside the buffers";
    return;
  }
  LohnerSet set;
  SetFromBox(set, angle, velocity, settings.precision);
  // This must follow SetFromBox, which resets the tracked flag and the parameter part of the set.
  TrackParameters(set, eq, settings.precision);
  StepWork work;
  BallArray t(1);
  arb_zero(t[0]);
  for (;;) {
    // The limit is tested before a step: with max_steps = 10, reaching the end on the tenth step
    // succeeds and an eleventh is refused.
    if (out.step_count >= settings.max_steps) {
      out.why = "too many steps";
      return;
    }
    const StepStatus status =
        TakeStep(eq, settings, t[0], t_end, set, work, with_steps ? &out.steps : nullptr, out.why);
    if (status == StepStatus::kFailed) return;
    ++out.step_count;
    // The width test precedes the end test, so a last step that leaves the set too wide also
    // fails.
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

namespace {

// Input j's share of the image: the length of zonotope generator j (column j of the set's linear
// part times the half-width of input j); the parameters' generators follow the four others.
std::array<double, 4> SharesOf(const ZonotopeEnclosure& z) {
  std::array<double, 4> shares{};
  // Generators come in pairs: start box, basis coordinates, parameters. Indices 2 and 3 are
  // skipped because they belong to no input. An untracked set has four generators, so its two
  // parameter shares stay 0. A generator (0.3, 0.4) gives the share 0.5.
  const size_t index[4] = {0, 1, 4, 5};
  for (int k = 0; k < 4; ++k) {
    if (index[k] < z.generators.size()) {
      shares[k] = std::hypot(z.generators[index[k]][0], z.generators[index[k]][1]);
    }
  }
  return shares;
}

PeriodImage PeriodImageOf(const FlowSettings& settings, const Oscillator& pendulum, Range angle,
                          Range velocity, bool with_steps) {
  FlowResult flow;
  Integrate(pendulum, settings, angle, velocity, pendulum.period(), with_steps, flow);
  PeriodImage image;
  image.why = flow.why;
  // The steps move over before the ok test, so a failed image still carries the pieces gathered so
  // far.
  image.steps = std::move(flow.steps);
  if (!flow.ok) return image;
  image.angle = RangeFromBall(flow.end[0]);
  image.velocity = RangeFromBall(flow.end[1]);
  // A finite ball can lie beyond the range of double, so the converted bounds are tested again.
  if (!ValidRange(image.angle) || !ValidRange(image.velocity)) {
    image.why = "image not finite";
    return image;
  }
  image.zonotope = flow.zonotope;
  image.shares = SharesOf(flow.zonotope);
  image.ok = true;
  return image;
}

// The parameter balls of the box, tracked when a parameter is at least
// settings.track_parameters_from wide (half-width). False for a box that is not finite.
bool PendulumFor(const FlowSettings& settings, FlowParameters parameters, BallArray& damping,
                 BallArray& forcing, bool& tracked) {
  if (!ValidRange(parameters.damping) || !ValidRange(parameters.forcing)) return false;
  BallFromRange(damping[0], parameters.damping, settings.precision);
  BallFromRange(forcing[0], parameters.forcing, settings.precision);
  // The half-widths only choose how the parameters enter the set, never what it encloses.
  const double half_c = (parameters.damping.hi - parameters.damping.lo) / 2;
  const double half_a = (parameters.forcing.hi - parameters.forcing.lo) / 2;
  // One wide parameter makes both tracked: with a threshold of 0.01, half-widths 0.02 and 0 give
  // true.
  tracked = std::fmax(half_c, half_a) >= settings.track_parameters_from;
  return true;
}

}  // namespace

PeriodImage EnclosePeriodMapWith(const FlowSettings& settings, Range angle, Range velocity,
                                 bool with_steps) {
  const Oscillator pendulum(Restoring::kSine, settings.precision);
  return PeriodImageOf(settings, pendulum, angle, velocity, with_steps);
}

PeriodImage EnclosePeriodMapWith(const FlowSettings& settings, Range angle, Range velocity,
                                 FlowParameters parameters, bool with_steps) {
  BallArray damping(1), forcing(1);
  bool tracked = false;
  if (!PendulumFor(settings, parameters, damping, forcing, tracked)) {
    PeriodImage refused;
    refused.why = "parameter box is not a finite box";
    return refused;
  }
  const Oscillator pendulum(Restoring::kSine, damping[0], forcing[0], tracked, settings.precision);
  return PeriodImageOf(settings, pendulum, angle, velocity, with_steps);
}

}  // namespace check::flow
