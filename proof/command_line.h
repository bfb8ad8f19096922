// The program's command line. Without arguments the program runs as it
// always did: every statement, Result/ in the working directory, reports on
// standard output, pauses.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "flow/pendulum_parameters.h"

struct ProgramOptions {
  int jobs = 0;                   // workers of the bisection; 0: every core
  std::vector<std::string> only;  // statements to prove; empty: all
  std::string result_dir;         // empty: Result/ (not created)
  bool quiet = false;             // no integration reports on standard output
  bool no_pause = false;          // never wait for Enter
  std::string log;                // the solver's messages go to this file; empty: standard error
  PendulumParameters parameters = DefaultParameters();  // --damping, --forcing
};

struct ParsedCommandLine {
  bool run = false;  // false: exit with status (after --help, --version or an error)
  int status = 0;
  ProgramOptions options;
};

// Parses argv. --help and --version print on out and give status 0; a bad
// argument prints a message on err and gives status 2.
// --damping and --forcing take a decimal or an interval LO:HI of decimals,
// each enclosed outward.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// "pendulum_proof" and the commit it was built from.
std::string VersionText();
