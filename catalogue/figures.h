// The fixed figures of the state plane (x the angle, y the angular velocity):
// the named points, the five quadrilaterals tiling the strip, an enclosure of
// 2 pi and the quadrilaterals moved one turn right and left.
//
// All are defined, in dependency order, in figures.cpp and given their values
// during that file's static initialisation. Read them only once main runs (or
// from code that runs after static initialisation): their values are not set
// yet while other files are being initialised.
#pragma once

#include "geometry/parallelogram.h"
#include "interval/interval.h"

// Points given by literals.
extern INTERVAL Ax, Ay, Dx, Dy, Bx, By, Cx, Cy;
extern INTERVAL A2x, A2y, D2x, D2y, B2x, B2y, C2x, C2y;
extern INTERVAL A3x, A3y, D3x, D3y, B3x, B3y, C3x, C3y;

// Derived points: O one unit above B2, V given directly, U one unit below D2,
// P 0.2 to the right of D2.
extern INTERVAL Ox, Oy, Vx, Vy, Ux, Uy, Px, Py;

// The strip, from left to right.
extern Parallelogram L, C1, M, C2, R;

// a = [1, 1]; Pi2 = 8 * ArcTan(a) encloses 2 pi.
extern INTERVAL a, Pi2;

// The strip moved by +Pi2 and by -Pi2 in the angle (for the drawings).
extern Parallelogram L1, C11, M1, C21, R1;
extern Parallelogram L2, C12, M2, C22, R2;
