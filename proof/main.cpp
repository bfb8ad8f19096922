// The pendulum proof: sets up the validated solver once, then proves the ten
// statements in their four groups, pausing after every verdict. The command
// line (--help) chooses statements, folders and what is shown.
#include <iostream>

#include "proof/command_line.h"
#include "proof/program.h"

int main(int argc, char** argv) {
  const ParsedCommandLine parsed = ParseCommandLine(argc, argv, std::cout, std::cerr);
  if (!parsed.run) return parsed.status;
  return RunProgram(parsed.options);
}
