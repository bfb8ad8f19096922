// Parameter bounds as the program's files and screens print them, in one
// style: every bound is the shortest decimal on the stated side of its
// double and within one unit in the last place of it. Read inward, the
// printed interval lies inside the interval of doubles, so a sentence "for
// every c in [..]" claims nothing the proof does not cover; a decimal the
// user wrote ("0.099" enclosed by doubles around it) prints as written.
// Read outward, the printed interval holds the doubles' interval (a box
// that failed, a cell's enclosure). Files that are read by programs
// (summary.json, certificates, journals) carry the doubles themselves.
#pragma once

#include <string>

#include "flow/pendulum_parameters.h"

// The shortest decimal d with x <= d < next double above x (Above), or with
// next double below x < d <= x (Below). Shortest form: "0.099", "1e-07".
std::string DecimalAbove(double x);
std::string DecimalBelow(double x);

// "[lo, hi]" read inward: [DecimalAbove(lo), DecimalBelow(hi)]. When lo and
// hi are one double, which those two would cross unless it is a short
// decimal, both print as its exact decimal value.
std::string InnerIntervalText(double lo, double hi);

// "[lo, hi]" read outward: [DecimalBelow(lo), DecimalAbove(hi)].
std::string OuterIntervalText(double lo, double hi);

// " c in [LO, HI], A in [LO, HI]" (leading space included), read inward.
std::string ParameterBoxText(const PendulumParameters& p);

// How ParameterBoxText prints: one sentence for the screens that show it.
extern const char kParameterBoundsNote[];

// The shortest decimal text that reads back as value (for JSON numbers,
// next to the exact hexadecimal form).
std::string ShortestDecimal(double value);
