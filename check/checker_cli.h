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
constexpr int kExitOtherBox = 3;  // no rejection, but a certificate holds another box than the one asked for

// args excludes the program name. Verifies every NAME.cert of the result
// folder (NAME one of the ten statements) and returns the exit status: 0 when
// every certificate found was verified, 1 when one was rejected, 2 for an
// unreadable certificate, no certificates, or bad arguments, 3 when none was
// rejected but one holds another box than the one asked for.
int RunChecker(const std::vector<std::string>& args, const PeriodMapFunction& map, std::ostream& out,
               std::ostream& err);

}  // namespace check
