// A box of the four inputs: a state box (angle, velocity) times a parameter
// box (damping, forcing).
#pragma once

#include "flow/pendulum_parameters.h"
#include "interval/searching_area.h"

SearchingArea WithParameters(const SearchingArea& state, const PendulumParameters& p);
