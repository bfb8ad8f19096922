// The command line of pendulum_check, with the period map passed in.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "check/flow_image.h"

namespace check {

constexpr int kExitVerified = 0;
constexpr int kExitRejected = 1;
constexpr int kExitBadInput = 2;

// args excludes the program name. Verifies every NAME.cert of the result
// folder (NAME one of the ten statements) and returns the exit status: 0 when
// every certificate found was verified, 1 when one was rejected, 2 for an
// unreadable certificate, no certificates, or bad arguments.
int RunChecker(const std::vector<std::string>& args, const PeriodMapFunction& map, std::ostream& out,
               std::ostream& err);

}  // namespace check
