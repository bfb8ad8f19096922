// The starting box and the Conditions: May tests on the strip, so that no box
// that may hold a relevant state is skipped.
#include "catalogue/cond_cons.h"
#include "catalogue/figures.h"

SearchingArea PendulumStartingArea() { return SearchingArea(INTERVAL(0.0, 6.28), INTERVAL(-2.0, 2.0)); }

bool PendulumCondition11(SearchingArea box) { return L.MayIntersectedBC(box); }
bool PendulumCondition12(SearchingArea box) { return M.MayIntersectedAD(box); }
bool PendulumCondition13(SearchingArea box) { return R.MayIntersectedAD(box); }
bool PendulumCondition21(SearchingArea box) { return L.MayIntersectedAD(box); }
bool PendulumCondition22(SearchingArea box) { return M.MayIntersectedBC(box); }
bool PendulumCondition23(SearchingArea box) { return R.MayIntersectedBC(box); }
bool PendulumCondition31(SearchingArea box) { return L.MayIn(box); }
bool PendulumCondition32(SearchingArea box) { return M.MayIn(box); }
bool PendulumCondition33(SearchingArea box) { return R.MayIn(box); }
bool PendulumCondition4(SearchingArea box) { return L.MayIn(box) || M.MayIn(box) || R.MayIn(box); }
