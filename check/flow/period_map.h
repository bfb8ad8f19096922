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
// { z + t1 g1 + ... + t4 g4 : z in [angle] x [velocity], t_j in [-1, 1] }.
struct ZonotopeEnclosure {
  bool ok = false;
  Range angle{0, 0}, velocity{0, 0};
  std::array<std::array<double, 2>, 4> generators{};  // (angle, velocity) of each g_j
};
struct PeriodImage {
  bool ok = false;      // false: the integration could not be validated (then `why` says why)
  std::string why;
  Range angle{0, 0}, velocity{0, 0};   // encloses the state at t = 2*pi from every start in the box
  std::vector<StepEnclosure> steps;    // when requested: consecutive steps whose time ranges cover [0, 2*pi]
  ZonotopeEnclosure zonotope;          // when ok: the final set, not reduced to its box
};
// Thread-safe and reentrant (called concurrently from many threads). The box is [angle] x [velocity].
PeriodImage EnclosePeriodMap(Range angle, Range velocity, bool with_steps);
}
