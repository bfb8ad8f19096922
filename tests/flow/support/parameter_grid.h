// Start points of a box of states and parameters for the reference
// trajectories: a grid of n x n states (n = 3: corners, edge midpoints and
// centre) times m x m parameters (m = 2: the corners; the centre is added),
// every point a double inside the box, with its end state after one period
// from the high-precision integrator.
#pragma once

#include <vector>

#include "flow/pendulum_parameters.h"
#include "interval/searching_area.h"
#include "tests/flow/support/hp_pendulum.h"

struct ReferenceEnd {
  double angle, velocity, damping, forcing;  // the start
  HpState end;
};

// The i-th of n points spread evenly over x (n >= 2: both bounds among them).
double GridPoint(const INTERVAL& x, int i, int n);

// States on an n x n grid of box (n >= 2) for every parameter point of an
// m x m grid of p (m >= 2; with the centre when centre_too), or the single
// point of a thin parameter; for DefaultParameters() the exact c = 1/10,
// A = 1 alone.
std::vector<ReferenceEnd> ReferenceEnds(const SearchingArea& box, int n, const PendulumParameters& p, int m,
                                        bool centre_too);

// Hull width of the end states' angles (component 1) or velocities (2).
double HullWidth(const std::vector<ReferenceEnd>& ends, int component);

// The parameter box [c - dc, c + dc] x [a - da, a + da] in doubles.
PendulumParameters ParameterBox(double c, double dc, double a, double da);
