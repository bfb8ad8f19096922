// The bisection of one statement with several threads mapping boxes at once,
// delivering exactly what the one-thread bisection delivers.
//
// Every examined box becomes a node of the bisection tree. Boxes ready to be
// examined wait in one priority queue ordered by their one-thread depth-first
// position; each worker task takes the earliest, maps and judges it on its own
// thread (the map's step records serve the Consequence of the same box), has
// the sink prepare its text there (BisectionSink::Prepare) and queues the two
// halves of a cut box. Working on the earliest boxes first keeps
// every worker busy while few boxes run ahead of the depth-first order.
//
// The calling thread walks the tree in the one-thread order and hands each box
// to the sink as soon as it and every box before it are examined. The stack
// size the one-thread loop would have after a box follows from the box's path:
// the lower halves still waiting below it, one per upper half on the path from
// the starting box, plus two when it is cut.
#pragma once

#include "proof/bisection.h"

// The cores this process may use.
int AllCores();

// Bisect with jobs (at least 2) worker threads. After the first small open
// box, or when the sink asks to stop, outstanding work is cancelled and every
// box examined beyond it is discarded.
BisectionResult BisectInParallel(BoxMap map, SearchingArea start_box, StatementPredicates predicates,
                                 int display, int jobs, BisectionSink& sink);
