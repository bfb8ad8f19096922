// The pendulum proof: sets up the validated solver once, then proves the ten
// statements in their four groups, pausing after every verdict.
#include <iostream>

#include "flow/flow_map.h"
#include "proof/run_statements.h"

int main() {
  Init();
  RunAllStatements(std::cin, std::cout);
  return 0;
}
