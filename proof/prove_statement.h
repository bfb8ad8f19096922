// The bisection behind Proof, with the time map as an argument so that a
// caller can observe or replace it.
#pragma once

#include "interval/searching_area.h"
#include "proof/bisection.h"


// Proves one statement as Proof does, mapping every box with map(box, 1,
// display). A box whose map returns no image (an empty box) is never settled
// while its Condition holds: it is cut, or the statement fails when it is
// small.
bool ProveStatement(FlowMapFunction map, SearchingArea (*starting_area)(), bool (*condition)(SearchingArea),
                    bool (*consequence)(SearchingArea), const char* name, int display);
