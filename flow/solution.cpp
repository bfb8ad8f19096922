/*
 * Gives each thread its own step list, which starts empty.
 */
#include "flow/solution.h"

thread_local std::vector<SOLUTION> Solutions;
