#pragma once
// The period map of a part of a mapped box, read off the mapped box's final set without
// integrating again.
#include "check/flow/period_map.h"
#include "check/flow/settings.h"

namespace check::flow {

// A box of the four inputs: start state and parameters.
struct InputBox {
  Range angle, velocity;
  FlowParameters parameters;
};

// `image` is the period map of the box `mapped` (with the same settings); `part` lies inside
// `mapped`. Input j enters the final set as x_j = c_j + m_j + t_j R_j with t_j in [-1, 1], where
// c_j + m_j ± R_j is the ball the flow made of the input's range, and its generator g_j is
// (column j of the linear part) R_j. For starts in `part`, t_j lies in the ball
// T_j = (part_j - c_j - m_j) / R_j; writing t_j = mid(T_j) + s rad(T_j), s in [-1, 1], gives the
// centre z + mid(T_j) g_j and the generator rad(T_j) g_j. The other generators (the remainder
// part) and the centre's box stay as they are. The box of the result is the hull of that
// zonotope met with the mapped box's image box (both hold every image of `part`). Steps are
// not copied: the mapped box's step enclosures hold every trajectory from `part`.
// ok = false when the image has no zonotope or `part` is not inside `mapped`.
PeriodImage RestrictPeriodImage(const FlowSettings& settings, const PeriodImage& image, const InputBox& mapped,
                                const InputBox& part);
PeriodImage RestrictPeriodImage(const PeriodImage& image, const InputBox& mapped, const InputBox& part);

}  // namespace check::flow
