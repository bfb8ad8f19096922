// SearchingArea: a box of the state plane (component 1 the angle, component 2
// the angular velocity), and the three operations that drive the bisection.
#pragma once

#include "interval/interval_vector.h"

// Boxes whose widest side is shorter than this are too small to cut further.
extern double SearchingAreaEps;

class SearchingArea : public INTERVAL_VECTOR {
 public:
  SearchingArea() = default;
  SearchingArea(INTERVAL first, INTERVAL second);
  explicit SearchingArea(INTERVAL_VECTOR v);

  // Index (1 or 2) of the widest component; 1 on ties or NaN diameters.
  int GetMaxDim() const;
  // Halves the box along its widest side; both halves share the split point.
  void Cut(SearchingArea& lower, SearchingArea& upper) const;
  // True when the widest side is strictly shorter than SearchingAreaEps.
  bool Small() const;
};
