// The one-period time map of the pendulum on boxes of initial states.
#pragma once

#include <array>

#include "interval/searching_area.h"

// Builds the problem, the Taylor data representation and the solver of the
// calling thread, once; every thread that calls Map calls Init first.
void Init();

// Encloses the states reached at the end time from every initial state
// (angle, velocity) of box. param 1: forward over one forcing period. When the
// integration stops short, writes "Eroor" and returns an empty box
// (Dimension 0), which no caller may take for an image.
// Uses only the calling thread's solver objects and step records, so threads
// may map boxes concurrently.
SearchingArea Map(SearchingArea box, int param, int display);

// Boxes of dimension 4 (angle, velocity, damping, forcing): the map for every
// parameter of (box(3), box(4)), on the calling thread's map for parameter
// boxes (built on first use, its parameters set at every call).
SearchingArea MapWithParameters(SearchingArea box, int param, int display);

// How much each input component (angle, velocity, damping, forcing) widened
// the image of the calling thread's latest MapWithParameters.
std::array<double, 4> LatestWidening();
