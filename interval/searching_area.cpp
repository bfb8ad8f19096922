/*
 * Builds boxes and bisects them: GetMaxDim picks the wider of components 1 and 2, Cut splits
 * there, and Small compares that width with SearchingAreaEps.
 */
#include "interval/searching_area.h"

#include <utility>

double SearchingAreaEps = 1e-05;

SearchingArea::SearchingArea(INTERVAL first, INTERVAL second) : INTERVAL_VECTOR(2) {
  (*this)(1) = first;
  (*this)(2) = second;
}

SearchingArea::SearchingArea(INTERVAL_VECTOR v) { INTERVAL_VECTOR::operator=(std::move(v)); }

int SearchingArea::GetMaxDim() const {
  int widest = 1;
  double widest_diam = Diam((*this)(1));
  for (int i = 2; i <= 2; ++i) {
    const double d = Diam((*this)(i));
    if (d > widest_diam) {  // false for NaN, so the earlier index stays
      widest = i;
      widest_diam = d;
    }
  }
  return widest;
}

void SearchingArea::Cut(SearchingArea& lower, SearchingArea& upper) const {
  const int i = GetMaxDim();
  const double m = Mid((*this)(i));
  INTERVAL_VECTOR work(*this);
  // With component i = [0,4] and m = 2 the halves get [0,2] and [2,4]; the other components are
  // copied unchanged.
  work(i) = Hull((*this)(i).inf, m);
  lower = SearchingArea(work);
  work(i) = Hull(m, (*this)(i).sup);
  upper = SearchingArea(work);
}

bool SearchingArea::Small() const {
  const int k = GetMaxDim();
  // A NaN width compares false here, so the box does not count as small.
  return Diam((*this)(k)) < SearchingAreaEps;
}
