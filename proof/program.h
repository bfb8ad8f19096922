// The program after its command line is parsed: sets up the solver, proves
// the chosen statements, shows the summary and writes Result/summary.json.
#pragma once

#include "proof/command_line.h"
#include "proof/run_statements.h"

// Exit statuses.
constexpr int kExitProved = 0;         // every chosen statement proved, every result file written
constexpr int kExitStatementFailed = 1;
constexpr int kExitFileFailed = 2;     // a result file could not be written (or a bad argument)
constexpr int kExitSignalBase = 128;   // plus the signal that interrupted the run

// The status of a run that ended as end did; files_complete: every result
// file was written completely. A failed statement outranks a file that could
// not be written: the verdict is the stronger news.
int ExitStatus(RunEnd end, bool files_complete, int signal);

// Runs the program; returns its exit status.
int RunProgram(const ProgramOptions& options);
