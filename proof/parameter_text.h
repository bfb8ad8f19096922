// The parameter box as the program's files and screens name it.
#pragma once

#include <string>

#include "flow/pendulum_parameters.h"

// " c in [LO, HI], A in [LO, HI]" (leading space included), every bound the
// shortest decimal that reads back as that double, so the text names the box
// exactly.
std::string ParameterBoxText(const PendulumParameters& p);

// The shortest decimal text that reads back as value.
std::string ShortestDecimal(double value);
