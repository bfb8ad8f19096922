// The one-period time map of the pendulum on boxes of initial states.
#pragma once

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
