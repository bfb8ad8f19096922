// The Conditions of the ten statements, decided exactly on a closed box of
// initial states.
#pragma once

#include <string>

#include "check/exact_plane.h"
#include "check/statement.h"

namespace check {

// True when some point of the closed box satisfies the statement's Condition.
bool ConditionMayHold(Statement statement, const ExactBox& box);

// The Condition in words, for reports.
std::string ConditionText(Statement statement);

}  // namespace check
