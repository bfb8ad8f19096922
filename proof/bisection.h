// The depth-first bisection of one statement: every box is mapped, the
// Condition tested on the box and the Consequence on its image; an open box is
// halved along its widest side until every box is settled or an open box is
// small.
#pragma once

#include "interval/searching_area.h"
#include "proof/box_cut.h"
#include "proof/examined_box.h"

using FlowMapFunction = SearchingArea (*)(SearchingArea box, int param, int display);

// The time map of the bisection. Boxes with parameters (four components) need
// widening too: how much each component widened the image of the latest map on
// the calling thread, which decides where an open box is cut.
struct BoxMap {
  BoxMap(FlowMapFunction m) : map(m) {}  // NOLINT: a plain map serves state boxes
  BoxMap(FlowMapFunction m, Widening (*w)()) : map(m), widening(w) {}
  FlowMapFunction map;
  Widening (*widening)() = nullptr;
};

struct StatementPredicates {
  bool (*condition)(SearchingArea);
  bool (*consequence)(SearchingArea);
};

enum class BisectionResult { kProved, kFailed, kStopped };

// Examines start_box and its descendants in last-in-first-out order (the upper
// half of a cut box next), mapping each with map(box, 1, display), and hands
// every examined box to sink. Stops at the first small open box (kFailed) or
// when the sink asks (kStopped).
//
// jobs is the number of threads that map: 1 runs everything on the calling
// thread; more map boxes concurrently (see parallel_bisection.h); 0 or less
// uses every core. Whatever jobs is, the sink is called on the calling thread
// with the same boxes in the same order, and the result is the same. With more
// than one job, map and the predicates are called from several threads at
// once; each of those threads has called Init before its first map.
BisectionResult Bisect(BoxMap map, SearchingArea start_box, StatementPredicates predicates, int display,
                       int jobs, BisectionSink& sink);

// The verdict on one box from its Condition and its image. A box without an
// image, or with an image that has a bound which is not a finite number, is
// open whenever its Condition holds: such an image is no evidence for the
// Consequence. An open box fails when it is small (IsSmallBox).
BoxVerdict JudgeBox(const SearchingArea& box, const SearchingArea& image, StatementPredicates predicates);

// The two halves of a box that is to be cut.
struct BoxHalves {
  SearchingArea lower, upper;
};

// One step of the bisection on box: maps it (keeping the map's text), judges
// it and, when it is to be cut, halves it into halves. Everything of the
// result but stack_after, which depends on the boxes still waiting.
ExaminedBox ExamineBox(BoxMap map, SearchingArea box, StatementPredicates predicates, int display,
                       BoxHalves& halves);
