// The parameters of x'' + c x' + sin x = A cos t: the damping c and the
// forcing amplitude A, each a closed interval. A statement proved for a
// parameter box holds for every (c, A) in it.
#pragma once

#include "interval/interval.h"

struct PendulumParameters {
  INTERVAL damping;  // c
  INTERVAL forcing;  // A
};

// c = 1/10 (enclosed as 1 / 10 in interval arithmetic) and A = 1: the
// program's fixed equation.
PendulumParameters DefaultParameters();

// True when both components are bit for bit those of DefaultParameters().
bool IsDefault(const PendulumParameters& p);

// True when the interval is the enclosure of a single real number: equal or
// adjacent bounds. Such a parameter enters the right-hand side as a constant;
// a wider one is carried by the flow map as a component of the state.
bool IsThin(const INTERVAL& x);
