/*
 * Decides whether an open box can still be halved, picks the component and splits the box there.
 * ChooseCut returns 0 for a small box with parameters, so IsSmallBox must be tested before its
 * result goes to CutAlong.
 */
#include "proof/box_cut.h"

#include <algorithm>

double ParameterEps = 1e-05;
double ParameterCutBias = 1.0;

namespace {

bool HasParameters(const SearchingArea& box) { return Dimension(box) == 4; }

// Index (3 or 4) of the parameter side widest relative to ParameterEps, 0
// when both are below it.
int WidestParameter(const SearchingArea& box) {
  int widest = 0;
  // Starting at 1 with >= keeps a side of exactly ParameterEps cuttable and gives a tie to
  // component 4; sides of 3e-5 and 2e-5 have ratios 3 and 2, so 3 is returned.
  double widest_ratio = 1.0;
  for (int i = 3; i <= 4; ++i) {
    const double ratio = Diam(box(i)) / ParameterEps;
    if (ratio >= widest_ratio) {
      widest = i;
      widest_ratio = ratio;
    }
  }
  return widest;
}

}  // namespace

bool IsSmallBox(const SearchingArea& box) { return box.Small() && (!HasParameters(box) || WidestParameter(box) == 0); }

int ChooseCut(const SearchingArea& box, const Widening* widening) {
  if (!HasParameters(box)) return box.GetMaxDim();
  if (box.Small()) return WidestParameter(box);
  if (widening == nullptr) return box.GetMaxDim();
  const Widening& w = *widening;
  // The widening counts from 0 and components from 1, so w[2] belongs to component 3.
  const int p = w[3] > w[2] ? 4 : 3;
  const double state = std::max(w[0], w[1]);
  const bool parameter_widens_most = w[p - 1] > ParameterCutBias * state;
  if (parameter_widens_most && Diam(box(p)) >= ParameterEps) return p;
  return box.GetMaxDim();
}

void CutAlong(const SearchingArea& box, int i, SearchingArea& lower, SearchingArea& upper) {
  const double m = Mid(box(i));
  INTERVAL_VECTOR work(box);
  work(i) = Hull(box(i).inf, m);
  lower = SearchingArea(work);
  work(i) = Hull(m, box(i).sup);
  upper = SearchingArea(work);
}
