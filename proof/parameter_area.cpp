/*
 * Components count from 1; only the first two of state are read.
 */
#include "proof/parameter_area.h"

SearchingArea WithParameters(const SearchingArea& state, const PendulumParameters& p) {
  INTERVAL_VECTOR box(4);
  box(1) = state(1);
  box(2) = state(2);
  box(3) = p.damping;
  box(4) = p.forcing;
  return SearchingArea(box);
}
