// Parallelogram: the closed convex quadrilateral with corners A, B, C, D in
// clockwise order (y upward), so that it lies right of each directed side
// A->B, B->C, C->D, D->A. Counterclockwise corners are not detected.
#pragma once

#include <utility>

#include "geometry/argument_forms.h"

class Parallelogram : public RegionPredicates<Parallelogram> {
 public:
  INTERVAL Ax;
  INTERVAL Ay;
  INTERVAL Bx;
  INTERVAL By;
  INTERVAL Cx;
  INTERVAL Cy;
  INTERVAL Dx;
  INTERVAL Dy;

  Parallelogram() = default;
  Parallelogram(INTERVAL ax, INTERVAL ay, INTERVAL bx, INTERVAL by, INTERVAL cx, INTERVAL cy, INTERVAL dx,
                INTERVAL dy)
      : Ax(ax), Ay(ay), Bx(bx), By(by), Cx(cx), Cy(cy), Dx(dx), Dy(dy) {}

  // Every coordinate has finite bounds.
  bool Finite() const { return AllFinite(Ax, Ay, Bx, By, Cx, Cy, Dx, Dy); }

  // MayIn, SureIn, SureNotIn and MayNotIn come from RegionPredicates.

  // May the box meet a side of the group (closed segments, touching counts)?
  // AB and CD; AD and BC; AD; BC. Side BC is taken from C to B.
  bool MayIntersectedABCD(INTERVAL X, INTERVAL Y) const;
  bool MayIntersectedADBC(INTERVAL X, INTERVAL Y) const;
  bool MayIntersectedAD(INTERVAL X, INTERVAL Y) const;
  bool MayIntersectedBC(INTERVAL X, INTERVAL Y) const;
  // Does a side of the group meet the box for every choice? True only when an
  // end corner of a side of the group surely lies in the closed box.
  bool SureIntersectedABCD(INTERVAL X, INTERVAL Y) const;
  bool SureIntersectedADBC(INTERVAL X, INTERVAL Y) const;
  bool SureIntersectedAD(INTERVAL X, INTERVAL Y) const;
  bool SureIntersectedBC(INTERVAL X, INTERVAL Y) const;

  // Vector and box forms: the two-interval form on components 1 and 2.
  bool MayIntersectedABCD(INTERVAL_VECTOR v) const { return MayIntersectedABCD(v(1), v(2)); }
  bool MayIntersectedABCD(SearchingArea s) const { return MayIntersectedABCD(s(1), s(2)); }
  bool MayIntersectedADBC(INTERVAL_VECTOR v) const { return MayIntersectedADBC(v(1), v(2)); }
  bool MayIntersectedADBC(SearchingArea s) const { return MayIntersectedADBC(s(1), s(2)); }
  bool MayIntersectedAD(INTERVAL_VECTOR v) const { return MayIntersectedAD(v(1), v(2)); }
  bool MayIntersectedAD(SearchingArea s) const { return MayIntersectedAD(s(1), s(2)); }
  bool MayIntersectedBC(INTERVAL_VECTOR v) const { return MayIntersectedBC(v(1), v(2)); }
  bool MayIntersectedBC(SearchingArea s) const { return MayIntersectedBC(s(1), s(2)); }
  bool SureIntersectedABCD(INTERVAL_VECTOR v) const { return SureIntersectedABCD(v(1), v(2)); }
  bool SureIntersectedABCD(SearchingArea s) const { return SureIntersectedABCD(s(1), s(2)); }
  bool SureIntersectedADBC(INTERVAL_VECTOR v) const { return SureIntersectedADBC(v(1), v(2)); }
  bool SureIntersectedADBC(SearchingArea s) const { return SureIntersectedADBC(s(1), s(2)); }
  bool SureIntersectedAD(INTERVAL_VECTOR v) const { return SureIntersectedAD(v(1), v(2)); }
  bool SureIntersectedAD(SearchingArea s) const { return SureIntersectedAD(s(1), s(2)); }
  bool SureIntersectedBC(INTERVAL_VECTOR v) const { return SureIntersectedBC(v(1), v(2)); }
  bool SureIntersectedBC(SearchingArea s) const { return SureIntersectedBC(s(1), s(2)); }

  // SureNot... negates May..., MayNot... negates Sure..., in every form.
  bool SureNotIntersectedABCD(INTERVAL X, INTERVAL Y) const { return !MayIntersectedABCD(X, Y); }
  bool SureNotIntersectedABCD(INTERVAL_VECTOR v) const { return !MayIntersectedABCD(std::move(v)); }
  bool SureNotIntersectedABCD(SearchingArea s) const { return !MayIntersectedABCD(std::move(s)); }
  bool SureNotIntersectedADBC(INTERVAL X, INTERVAL Y) const { return !MayIntersectedADBC(X, Y); }
  bool SureNotIntersectedADBC(INTERVAL_VECTOR v) const { return !MayIntersectedADBC(std::move(v)); }
  bool SureNotIntersectedADBC(SearchingArea s) const { return !MayIntersectedADBC(std::move(s)); }
  bool SureNotIntersectedAD(INTERVAL X, INTERVAL Y) const { return !MayIntersectedAD(X, Y); }
  bool SureNotIntersectedAD(INTERVAL_VECTOR v) const { return !MayIntersectedAD(std::move(v)); }
  bool SureNotIntersectedAD(SearchingArea s) const { return !MayIntersectedAD(std::move(s)); }
  bool SureNotIntersectedBC(INTERVAL X, INTERVAL Y) const { return !MayIntersectedBC(X, Y); }
  bool SureNotIntersectedBC(INTERVAL_VECTOR v) const { return !MayIntersectedBC(std::move(v)); }
  bool SureNotIntersectedBC(SearchingArea s) const { return !MayIntersectedBC(std::move(s)); }

  bool MayNotIntersectedABCD(INTERVAL X, INTERVAL Y) const { return !SureIntersectedABCD(X, Y); }
  bool MayNotIntersectedABCD(INTERVAL_VECTOR v) const { return !SureIntersectedABCD(std::move(v)); }
  bool MayNotIntersectedABCD(SearchingArea s) const { return !SureIntersectedABCD(std::move(s)); }
  bool MayNotIntersectedADBC(INTERVAL X, INTERVAL Y) const { return !SureIntersectedADBC(X, Y); }
  bool MayNotIntersectedADBC(INTERVAL_VECTOR v) const { return !SureIntersectedADBC(std::move(v)); }
  bool MayNotIntersectedADBC(SearchingArea s) const { return !SureIntersectedADBC(std::move(s)); }
  bool MayNotIntersectedAD(INTERVAL X, INTERVAL Y) const { return !SureIntersectedAD(X, Y); }
  bool MayNotIntersectedAD(INTERVAL_VECTOR v) const { return !SureIntersectedAD(std::move(v)); }
  bool MayNotIntersectedAD(SearchingArea s) const { return !SureIntersectedAD(std::move(s)); }
  bool MayNotIntersectedBC(INTERVAL X, INTERVAL Y) const { return !SureIntersectedBC(X, Y); }
  bool MayNotIntersectedBC(INTERVAL_VECTOR v) const { return !SureIntersectedBC(std::move(v)); }
  bool MayNotIntersectedBC(SearchingArea s) const { return !SureIntersectedBC(std::move(s)); }
 private:
  friend class RegionPredicates<Parallelogram>;
  // Some point of the box may lie in the closed quadrilateral (touching counts).
  bool MayOverlap(INTERVAL X, INTERVAL Y) const;
  // Every point of the box lies in the quadrilateral, for every choice: the
  // box lies strictly right of all four directed sides.
  bool SurelyHolds(INTERVAL X, INTERVAL Y) const;
};
