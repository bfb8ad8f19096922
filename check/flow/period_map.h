#pragma once
#include <array>
#include <string>
#include <vector>
namespace check {
// A closed interval with double bounds, lo <= hi.
struct Range { double lo, hi; };
// Enclosure of every trajectory from the start box over one step: time range in physical time t.
struct StepEnclosure { Range time; Range angle; Range velocity; };
// A second enclosure of the end states, in doubles: every state lies in
// { z + t1 g1 + ... + tn gn : z in [angle] x [velocity], t_j in [-1, 1] }, with n = 4 (two for
// the start state, two for the other terms) or 6 (two more for tracked parameters).
struct ZonotopeEnclosure {
  bool ok = false;
  Range angle{0, 0}, velocity{0, 0};
  std::vector<std::array<double, 2>> generators;  // (angle, velocity) of each g_j
};
// The parameter box of x'' + c x' + sin x = A cos t: c in [damping], A in [forcing].
struct FlowParameters {
  Range damping, forcing;
};
struct PeriodImage {
  bool ok = false;      // false: the integration could not be validated (then `why` says why)
  std::string why;
  Range angle{0, 0}, velocity{0, 0};   // encloses the state at t = 2*pi from every start in the box
  std::vector<StepEnclosure> steps;    // when requested: consecutive steps whose time ranges cover [0, 2*pi]
  ZonotopeEnclosure zonotope;          // when ok: the final set, not reduced to its box
  // When ok: how wide each input (angle, velocity, damping, forcing) makes the image, the length
  // of the set's linear part along it times its half-width (zero for untracked parameters).
  std::array<double, 4> shares{};
};
// Thread-safe and reentrant (called concurrently from many threads). The box is [angle] x [velocity].
// c = 1/10 and A = 1.
PeriodImage EnclosePeriodMap(Range angle, Range velocity, bool with_steps);
// The same for every c and A of the parameter box.
PeriodImage EnclosePeriodMap(Range angle, Range velocity, FlowParameters parameters, bool with_steps);
}
