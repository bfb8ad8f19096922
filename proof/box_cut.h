// Where to halve an open box, and when it is too small to halve. A box is a
// SearchingArea of the state plane (angle, velocity) or, for a proof over a
// box of parameters, of four components (angle, velocity, damping, forcing).
#pragma once

#include <array>

#include "interval/searching_area.h"

// Parameter sides shorter than this are not cut further. Over one period the
// image widens by about 1.3 to 18 times the damping side and 1.5 to 6 times
// the forcing side, against 0.4 to 3.4 times a state side (measured on boxes
// of width 2e-4 at six states): one threshold for all keeps the smallest
// images of the three kinds within a small factor of each other.
extern double ParameterEps;

// A parameter is cut when it widens the image more than this factor times
// the most that a state component widens it (see ChooseCut).
extern double ParameterCutBias;

// How much each input component (angle, velocity, damping, forcing) widens
// the image of a box: Mag(d image / d component) times its width.
using Widening = std::array<double, 4>;

// Small: every state side is shorter than SearchingAreaEps (the widest one
// is) and every parameter side shorter than ParameterEps.
bool IsSmallBox(const SearchingArea& box);

// The component (1..4) to halve on an open box that is not small. State
// boxes: the widest side, as SearchingArea::Cut. With parameters: the
// parameter that widens the image most, when it widens it more than
// ParameterCutBias times every state component does and is not yet below
// ParameterEps; otherwise the widest
// state side, or, once the state is small, the widest parameter side relative
// to ParameterEps. Without a widening (no image), parameters are cut only
// once the state is small.
int ChooseCut(const SearchingArea& box, const Widening* widening);

// Halves box along component i at its midpoint; both halves share it.
void CutAlong(const SearchingArea& box, int i, SearchingArea& lower, SearchingArea& upper);
