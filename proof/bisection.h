// The depth-first bisection of one statement: every box is mapped, the
// Condition tested on the box and the Consequence on its image; an open box is
// halved along its widest side until every box is settled or an open box is
// small.
#pragma once

#include "interval/searching_area.h"
#include "proof/examined_box.h"

using FlowMapFunction = SearchingArea (*)(SearchingArea box, int param, int display);

struct StatementPredicates {
  bool (*condition)(SearchingArea);
  bool (*consequence)(SearchingArea);
};

enum class BisectionResult { kProved, kFailed, kStopped };

// Examines start_box and its descendants in last-in-first-out order (the upper
// half of a cut box next), mapping each with map(box, 1, display), and hands
// every examined box to sink. Stops at the first small open box (kFailed) or
// when the sink asks (kStopped).
BisectionResult Bisect(FlowMapFunction map, SearchingArea start_box, StatementPredicates predicates, int display,
                       BisectionSink& sink);

// The verdict on one box from its Condition and its image. A box without an
// image is open whenever its Condition holds: with no image there is nothing
// the Consequence could establish.
BoxVerdict JudgeBox(const SearchingArea& box, const SearchingArea& image, StatementPredicates predicates);
