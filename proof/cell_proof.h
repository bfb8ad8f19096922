// Proving the chosen statements for one box of parameters: what a parameter
// scan runs for each of its cells.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "flow/pendulum_parameters.h"
#include "interval/searching_area.h"
#include "proof/statement_outcome.h"

struct CellRequest {
  PendulumParameters parameters;
  std::set<std::string> only;    // statements to prove; empty: all ten
  std::string result_dir;        // certificates NAME.cert (and statistics) go here; must exist
  int jobs = 0;                  // workers of the bisection; 0: every core
  bool drawings = false;         // also write the four drawings of every statement
  bool stop_at_failure = true;   // skip the remaining statements after the first that fails
  bool refute = true;            // try to refute a statement that fails; false keeps only the failure
  StatementObserver* observer = nullptr;  // told about every statement and its progress; may be null
};

struct CellOutcome {
  std::vector<StatementOutcome> statements;  // in the order they were proved
  bool interrupted = false;                  // an interrupt (InterruptSignal) ended the cell
  bool files_complete = true;                // every result file was written completely
  std::string first_failed;                  // the first statement that failed; empty when none did
  SearchingArea failed_box;                  // its open small box (angle, velocity, damping, forcing)
  // A statement shown false for every parameter of the cell: its name (empty when none) and its
  // witness, a state box (angle, velocity) on which the Condition surely holds and whose images,
  // for every parameter of the cell, surely contain a counterexample to the Consequence.
  std::string refuted;
  SearchingArea witness;

  bool proved() const { return !interrupted && first_failed.empty() && files_complete; }
};

// Proves the chosen statements in their usual order for every (x, v, c, A)
// of the starting box times the parameter box, quietly: no integration
// reports, no pauses, no console output. Needs no Init by the caller.
// With refute, a statement that fails is looked at for a refutation (its
// certificate NAME.refutation goes to result_dir); when the first to fail has
// none and stop_at_failure skips the rest, the chosen statements not run are
// tried for one without a proof. The first refuted statement is `refuted`.
CellOutcome ProveCell(const CellRequest& request);
