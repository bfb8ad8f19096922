// Linked into a copy of the program whose smallness threshold is so coarse
// that a statement needing fine boxes fails: the failing path of the whole
// program, without a failing statement in the catalogue.
#include "interval/searching_area.h"

namespace {

constexpr double kCoarseThreshold = 0.5;

// Runs after SearchingAreaEps has its constant initial value and before main.
const bool kCoarse = (SearchingAreaEps = kCoarseThreshold, true);

}  // namespace
