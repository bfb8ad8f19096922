/*
 * Aborts the process on any mapping call; widening queries return four zeros.
 */
#include "flow/flow_map.h"
#include <cstdlib>
SearchingArea MapWithParameters(SearchingArea box, int param, int display) { std::abort(); }
std::array<double, 4> LatestWidening() { return {}; }
