// Result/summary.json: the run as a paper's appendix cites it. Per statement
// its group, verdict, counts and times; for the run the program, its version
// (the commit, "-dirty" for a modified tree), the compiler and flags, the
// smallness thresholds, the workers, the date and the parameter box (bounds
// as shortest decimals and as exact hexadecimal doubles).
#pragma once

#include <ctime>
#include <iosfwd>
#include <string>
#include <vector>

#include "flow/pendulum_parameters.h"
#include "proof/statement_groups.h"
#include "proof/statement_outcome.h"

struct RunFacts {
  std::string version;  // the commit, "-dirty" for a modified tree (BuildVersion)
  std::string compiler;
  std::string flags;
  double threshold = 0.0;
  int jobs = 0;
  std::time_t date = 0;
  bool all_proved = false;     // every chosen statement proved
  bool files_complete = true;  // every result file written completely
  PendulumParameters parameters = DefaultParameters();
  double parameter_threshold = 0.0;
};

// Writes the JSON text. A chosen statement without an outcome is "skipped";
// statements not chosen are left out.
void WriteSummaryJson(std::ostream& out, const RunFacts& facts, const std::vector<StatementGroup>& groups,
                      const std::vector<std::string>& chosen, const std::vector<StatementOutcome>& outcomes);

// The date as ISO 8601 in UTC, e.g. "2026-12-25T09:24:40Z".
std::string IsoDate(std::time_t date);

// A JSON string literal of text.
std::string JsonString(const std::string& text);
