// pendulum_check: re-verifies the prover's certificates independently.
#include <iostream>
#include <string>
#include <vector>

#include "check/checker_cli.h"
#include "check/real_period_map.h"

int main(int argc, char** argv) {
  // Leaves out argv[0], the program name, so RunChecker gets only the options; its result is the
  // exit status.
  const std::vector<std::string> args(argv + 1, argv + argc);
  return check::RunChecker(args, check::RealPeriodMap, std::cout, std::cerr);
}
