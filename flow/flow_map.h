// The one-period time map of the pendulum on boxes of initial states.
#pragma once

#include <array>

#include "flow/linear_image.h"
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

// Boxes of dimension 4 (angle, velocity, damping, forcing): the map for the
// parameters (box(3), box(4)) on the calling thread's PeriodMap for parameter
// boxes (built on first use, parameters set per call). Returns and reports as
// Map; fills Solutions with the records of (t, x, v).
SearchingArea MapWithParameters(SearchingArea box, int param, int display);

// Widening() of the calling thread's latest MapWithParameters (zeros before
// the first): per input component (angle, velocity, damping, forcing) its
// share of the image width, |d phi / d z_k| Diam(z_k).
std::array<double, 4> LatestWidening();

// Linear() of the calling thread's latest successful MapWithParameters.
LinearImage LatestLinearImage();
