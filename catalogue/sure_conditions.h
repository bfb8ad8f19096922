// Sure forms of the Conditions, for the witness of a refutation: true only
// when the box surely holds a state that satisfies the Condition.
//
// Conditions 11 to 23 ask a state to lie on a side of a quadrilateral, a
// segment: the box must surely meet the side, so that some state of the box
// lies on it. Conditions 31 to 4 ask a state to lie in a quadrilateral: the
// box must lie surely inside it, so that every state of the box satisfies the
// Condition (a connected set of such states is what the continuity argument
// for statement 3 needs).
#pragma once

#include "interval/interval.h"
#include "interval/searching_area.h"

// The closed segment from E to F meets the closed box X x Y for every choice
// of the coordinates: the line through E and F has box corners surely on both
// of its closed sides (so it crosses the box), and every corner projects
// surely onto the segment's extent (so the crossing lies on the segment).
bool SegmentSurelyMeetsBox(const INTERVAL& Ex, const INTERVAL& Ey, const INTERVAL& Fx, const INTERVAL& Fy,
                           const INTERVAL& X, const INTERVAL& Y);

bool SureCondition11(SearchingArea box);  // surely meets side BC of L
bool SureCondition12(SearchingArea box);  // side AD of M
bool SureCondition13(SearchingArea box);  // side AD of R
bool SureCondition21(SearchingArea box);  // side AD of L
bool SureCondition22(SearchingArea box);  // side BC of M
bool SureCondition23(SearchingArea box);  // side BC of R
bool SureCondition31(SearchingArea box);  // lies surely inside L
bool SureCondition32(SearchingArea box);  // inside M
bool SureCondition33(SearchingArea box);  // inside R
bool SureCondition4(SearchingArea box);   // inside L, M or R
