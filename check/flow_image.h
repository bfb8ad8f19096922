// What the checker needs from a validated period map: an enclosure of the
// state at t = 2*pi of every initial state of a box, and optionally
// enclosures of the state over consecutive time steps covering [0, 2*pi].
// The map is passed in as a function, so the checker's logic can be driven by
// the real validated flow or by a stand-in.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "check/parameters.h"

namespace check {

struct TrajectoryPiece {
  Bounds time, angle, velocity;
};

// A box of the four inputs: the start state and the parameters.
struct InputBox {
  Bounds angle, velocity;
  ParameterBox parameters;
};

struct MapImage;
// Encloses the images of `part`, a box inside the mapped box, read off the mapped box's final set without integrating again; the step enclosures of the mapped box hold every
// trajectory from `part` and are not copied. False (with `out->why`) when it cannot.
using RestrictFunction = std::function<bool(const InputBox& part, MapImage* out)>;

struct MapImage {
  bool ok = false;
  std::string why;  // why the map could not enclose the image, when !ok
  Bounds angle{0, 0}, velocity{0, 0};
  std::vector<TrajectoryPiece> steps;
  // Optionally a second enclosure of the same states, a zonotope:
  // { z + t_1 g_1 + ... + t_n g_n : z in [zonotope_angle] x [zonotope_velocity], t_j in [-1, 1] }.
  bool has_zonotope = false;
  Bounds zonotope_angle{0, 0}, zonotope_velocity{0, 0};
  std::vector<std::array<double, 2>> generators;  // (angle, velocity) of each g_j
  // Optionally, how wide each input component (angle, velocity, damping,
  // forcing) makes the image: the length of the image's linear dependence on
  // that component times the component's half-width. It steers the further
  // splitting of a leaf only, never a verdict.
  bool has_shares = false;
  std::array<double, 4> shares{};
  // Optionally, the restriction of this image to parts of the mapped box (empty: none).
  RestrictFunction restricted;
};

// The image of the state box for every parameter of the parameter box. Must
// be safe to call from several threads at once.
using PeriodMapFunction =
    std::function<MapImage(Bounds angle, Bounds velocity, const ParameterBox& parameters, bool with_steps)>;

}  // namespace check
