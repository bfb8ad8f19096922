// What the run shows on standard error: on a terminal a live progress line of
// the whole run, elsewhere one plain line per finished statement; at the end
// a table of the statements.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "proof/progress_line.h"
#include "proof/statement_outcome.h"

class RunDisplay : public StatementObserver {
 public:
  // live: a progress line rewritten in place on out; otherwise plain lines.
  // total: the number of statements the run may prove.
  RunDisplay(std::ostream& out, bool live, int total, ProgressLine::Clock clock = SteadySeconds);

  void Started(const std::string& name) override;
  void Progress(long examined, double settled_share) override;
  void Finished(const StatementOutcome& outcome) override;

  // Every statement that ended, in the order they ran.
  const std::vector<StatementOutcome>& outcomes() const { return outcomes_; }

 private:
  std::string Position() const;

  std::ostream& out_;
  bool live_;
  int total_;
  ProgressLine::Clock clock_;
  ProgressLine line_;
  double run_start_;
  std::string current_;
  long run_boxes_ = 0;  // boxes of the statements that ended
  std::vector<StatementOutcome> outcomes_;
};

// One row per chosen statement, in order: verdict ("proved", "FAILED",
// "interrupted", or "skipped" for one that did not run), boxes examined,
// largest stack, CPU and wall seconds; then a row of totals.
void WriteSummaryTable(std::ostream& out, const std::vector<std::string>& chosen,
                       const std::vector<StatementOutcome>& outcomes);

const char* VerdictWord(StatementVerdict verdict);
// The verdict of a statement as the run reports it: a failed statement that
// was looked at for a refutation is "refuted" or "undecided".
const char* OutcomeWord(const StatementOutcome& outcome);
