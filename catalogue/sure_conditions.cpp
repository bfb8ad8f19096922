/*
 * Proves that a witness box holds a state satisfying a Condition, by one of two routes. For a side
 * of a quadrilateral the box goes through MeetsAD or MeetsBC to SegmentSurelyMeetsBox; for an
 * interior it goes to SureIn. A false result means only that the proof did not succeed, not that
 * the Condition fails.
 */
#include "catalogue/sure_conditions.h"

#include <array>

#include "catalogue/figures.h"

namespace {

struct Corner {
  INTERVAL x, y;
};

std::array<Corner, 4> CornersOf(const INTERVAL& X, const INTERVAL& Y) {
  return {Corner{INTERVAL(X.inf), INTERVAL(Y.inf)}, Corner{INTERVAL(X.sup), INTERVAL(Y.inf)},
          Corner{INTERVAL(X.sup), INTERVAL(Y.sup)}, Corner{INTERVAL(X.inf), INTERVAL(Y.sup)}};
}

}  // namespace

bool SegmentSurelyMeetsBox(const INTERVAL& Ex, const INTERVAL& Ey, const INTERVAL& Fx, const INTERVAL& Fy,
                           const INTERVAL& X, const INTERVAL& Y) {
  // Comparisons with NaN are false, so a NaN bound could slip past the rejection below.
  if (!IsFinite(Ex) || !IsFinite(Ey) || !IsFinite(Fx) || !IsFinite(Fy) || !IsFinite(X) || !IsFinite(Y)) return false;
  const INTERVAL dx = Fx - Ex;
  const INTERVAL dy = Fy - Ey;
  const INTERVAL length2 = dx * dx + dy * dy;
  bool some_right = false, some_left = false;
  for (const Corner& z : CornersOf(X, Y)) {
    const INTERVAL rx = z.x - Ex;
    const INTERVAL ry = z.y - Ey;
    // For E = (0, 0), F = (4, 0) and the box [1, 2] x [-1, 1], side is 4 at the lower corners and
    // -4 at the upper ones, while along is 4 or 8, within [0, 16]: the result is true.
    const INTERVAL side = dy * rx - dx * ry;  // > 0 right of E->F, < 0 left
    const INTERVAL along = dx * rx + dy * ry;  // in [0, |F - E|^2] over the segment's extent
    // The lower bound of the length makes the test hold for every choice of E and F.
    if (along.inf < 0.0 || along.sup > length2.inf) return false;
    some_right = some_right || side.inf >= 0.0;
    some_left = some_left || side.sup <= 0.0;
  }
  return some_right && some_left;
}

namespace {

bool MeetsAD(const Parallelogram& q, const SearchingArea& box) {
  return SegmentSurelyMeetsBox(q.Ax, q.Ay, q.Dx, q.Dy, box(1), box(2));
}
bool MeetsBC(const Parallelogram& q, const SearchingArea& box) {
  return SegmentSurelyMeetsBox(q.Bx, q.By, q.Cx, q.Cy, box(1), box(2));
}

}  // namespace

bool SureCondition11(SearchingArea box) { return MeetsBC(L, box); }
bool SureCondition12(SearchingArea box) { return MeetsAD(M, box); }
bool SureCondition13(SearchingArea box) { return MeetsAD(R, box); }
bool SureCondition21(SearchingArea box) { return MeetsAD(L, box); }
bool SureCondition22(SearchingArea box) { return MeetsBC(M, box); }
bool SureCondition23(SearchingArea box) { return MeetsBC(R, box); }
bool SureCondition31(SearchingArea box) { return L.SureIn(box); }
bool SureCondition32(SearchingArea box) { return M.SureIn(box); }
bool SureCondition33(SearchingArea box) { return R.SureIn(box); }
bool SureCondition4(SearchingArea box) { return L.SureIn(box) || M.SureIn(box) || R.SureIn(box); }
