#include "flow/solution.h"

std::vector<SOLUTION> Solutions;
