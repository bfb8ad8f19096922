// Proof: proves one statement "every state of the starting box on which the
// Condition holds is carried by the time map into a state on which the
// Consequence holds" by depth-first bisection of the starting box.
#pragma once

#include "interval/searching_area.h"

// Arguments: the starting-box function, the Condition (on a box), the
// Consequence (on the image of a box), the statement's name (part of every
// file name under Result/) and the display flag passed on to Map. Requires
// Init. True when every box was settled.
bool Proof(SearchingArea (*starting_area)(), bool (*condition)(SearchingArea), bool (*consequence)(SearchingArea),
           char* name, int display);
