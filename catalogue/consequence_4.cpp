// Consequence of statement 4: an image surely away from L, M and R (moved by
// 0, -1, +1 turns) is accepted; any other image only when no step of the
// trajectory that led to it may reach the forbidden angles.
#include "catalogue/cond_cons.h"
#include "catalogue/figures.h"
#include "catalogue/off_strip.h"
#include "flow/solution.h"

namespace {

// The a priori enclosure of one step (angle a, velocity w) may touch a
// forbidden state: angle 0 with velocity >= 0, angle below -6.28 or above
// 12.56, or an angle in [6.28, 6.29] with velocity <= 0. A record with a
// non-finite bound shows nothing (every comparison with NaN is false) and
// counts as a violation.
bool StepMayViolate(const INTERVAL& a, const INTERVAL& w) {
  return !IsFinite(a) || !IsFinite(w) || (Inf(a) <= 0.0 && Sup(a) >= 0.0 && Sup(w) >= 0.0) || Inf(a) < -6.28 ||
         Sup(a) > 12.56 || (Inf(a) < 6.29 && Sup(a) > 6.28 && Inf(w) <= 0.0);
}

// Visits every record, also after a violation.
bool TrajectoryStaysClear() {
  bool clear = true;
  for (const SOLUTION& step : Solutions) {
    if (StepMayViolate(step.InitEncl(2), step.InitEncl(3))) clear = false;
  }
  return clear;
}

}  // namespace

// A non-finite image is never accepted, not even on a clear trajectory: it
// is the end of that trajectory, and its bounds say nothing.
bool PendulumConsequence4(SearchingArea image) {
  const bool finite = IsFinite(image(1)) && IsFinite(image(2));
  const bool result = finite && (SurelyOffQuadrilaterals(image, {&L, &M, &R}) || TrajectoryStaysClear());
  Solutions.clear();
  return result;
}

// The same on an affine image: the set surely away from the strip, or the
// trajectory clear. The step records in Solutions must be those of the map
// whose set the image is.
bool PendulumAffineConsequence4(const AffineSet& image) {
  const bool result = IsFinite(image) && (SurelyOffQuadrilaterals(image, {&L, &M, &R}) || TrajectoryStaysClear());
  Solutions.clear();
  return result;
}
