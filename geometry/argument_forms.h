// The predicates every figure shares, in their three argument forms.
//
// A figure answers each question on a box given as two intervals (X on the
// horizontal axis, Y on the vertical). The vector and box forms ask the same
// question of components 1 and 2, and the negated predicates derive from the
// tested ones: SureNot... = not May..., MayNot... = not Sure.... A figure class
// inherits these members and supplies the two tests they rest on.
//
// Non-finite bounds are never evidence: when the box or the figure has an
// infinite or NaN bound (every comparison with NaN is false, and a bound of
// inf would turn an unbounded box into a decided one), every May predicate
// answers true and every Sure predicate false, and so do the members derived
// from them. The figure supplies Finite(): all its coordinates are finite.
#pragma once

#include <utility>

#include "interval/interval.h"
#include "interval/interval_vector.h"
#include "interval/searching_area.h"

template <class... Intervals>
bool AllFinite(const Intervals&... x) {
  return (IsFinite(x) && ...);
}

// The figure and the box have finite bounds, so the tests may decide.
template <class Figure>
bool Decidable(const Figure& f, const INTERVAL& X, const INTERVAL& Y) {
  return IsFinite(X) && IsFinite(Y) && f.Finite();
}

// For figures whose points a box may meet (segments, rays). Figure supplies
// MayMeet(X, Y) (false only when no choice of its coordinates meets the box)
// and SurelyMeets(X, Y) (true only when every choice does).
template <class Figure>
class IntersectionPredicates {
 public:
  bool MayIntersected(INTERVAL X, INTERVAL Y) const { return !Decidable(figure(), X, Y) || figure().MayMeet(X, Y); }
  bool MayIntersected(INTERVAL_VECTOR v) const { return MayIntersected(v(1), v(2)); }
  bool MayIntersected(SearchingArea s) const { return MayIntersected(s(1), s(2)); }
  bool SureIntersected(INTERVAL X, INTERVAL Y) const {
    const bool meets = figure().SurelyMeets(X, Y);
    return meets && Decidable(figure(), X, Y);
  }
  bool SureIntersected(INTERVAL_VECTOR v) const { return SureIntersected(v(1), v(2)); }
  bool SureIntersected(SearchingArea s) const { return SureIntersected(s(1), s(2)); }

  bool SureNotIntersected(INTERVAL X, INTERVAL Y) const { return !MayIntersected(X, Y); }
  bool SureNotIntersected(INTERVAL_VECTOR v) const { return !MayIntersected(std::move(v)); }
  bool SureNotIntersected(SearchingArea s) const { return !MayIntersected(std::move(s)); }
  bool MayNotIntersected(INTERVAL X, INTERVAL Y) const { return !SureIntersected(X, Y); }
  bool MayNotIntersected(INTERVAL_VECTOR v) const { return !SureIntersected(std::move(v)); }
  bool MayNotIntersected(SearchingArea s) const { return !SureIntersected(std::move(s)); }

 private:
  const Figure& figure() const { return static_cast<const Figure&>(*this); }
};

// For figures with a region a box may lie in (half-planes, quadrilaterals).
// Figure supplies MayOverlap(X, Y) (false only when no point of the box lies
// in the region for any choice) and SurelyHolds(X, Y) (true only when every
// point does for every choice).
template <class Figure>
class RegionPredicates {
 public:
  bool MayIn(INTERVAL X, INTERVAL Y) const { return !Decidable(figure(), X, Y) || figure().MayOverlap(X, Y); }
  bool MayIn(INTERVAL_VECTOR v) const { return MayIn(v(1), v(2)); }
  bool MayIn(SearchingArea s) const { return MayIn(s(1), s(2)); }
  bool SureIn(INTERVAL X, INTERVAL Y) const { return Decidable(figure(), X, Y) && figure().SurelyHolds(X, Y); }
  bool SureIn(INTERVAL_VECTOR v) const { return SureIn(v(1), v(2)); }
  bool SureIn(SearchingArea s) const { return SureIn(s(1), s(2)); }

  bool SureNotIn(INTERVAL X, INTERVAL Y) const { return !MayIn(X, Y); }
  bool SureNotIn(INTERVAL_VECTOR v) const { return !MayIn(std::move(v)); }
  bool SureNotIn(SearchingArea s) const { return !MayIn(std::move(s)); }
  bool MayNotIn(INTERVAL X, INTERVAL Y) const { return !SureIn(X, Y); }
  bool MayNotIn(INTERVAL_VECTOR v) const { return !SureIn(std::move(v)); }
  bool MayNotIn(SearchingArea s) const { return !SureIn(std::move(s)); }

 private:
  const Figure& figure() const { return static_cast<const Figure&>(*this); }
};
