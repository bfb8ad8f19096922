// The ten statements, in the four groups the program proves them in.
#pragma once

#include <vector>

#include "interval/searching_area.h"

struct Statement {
  const char* name;
  bool (*condition)(SearchingArea);
  bool (*consequence)(SearchingArea);
};

struct StatementGroup {
  std::vector<Statement> statements;  // proved in this order
  const char* failure_message;        // written when one of them fails
};

// Groups 1 to 4.
const std::vector<StatementGroup>& StatementGroups();
