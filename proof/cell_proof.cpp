#include "proof/cell_proof.h"

#include <ostream>
#include <streambuf>

#include "catalogue/cond_cons.h"
#include "flow/flow_map.h"
#include "proof/prove_statement.h"
#include "proof/run_settings.h"
#include "proof/statement_groups.h"

namespace {

// Swallows the solver's messages of a quiet cell.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

BoxMap MapFor(const PendulumParameters& parameters) {
  return IsDefault(parameters) ? BoxMap(Map) : BoxMap(MapWithParameters, LatestWidening, LatestLinearImage);
}

}  // namespace

CellOutcome ProveCell(const CellRequest& request) {
  NullBuffer null_buffer;
  std::ostream no_messages(&null_buffer);
  RunSettings settings;
  settings.result_dir = request.result_dir;
  settings.jobs = request.jobs;
  settings.reports = false;
  settings.messages = &no_messages;
  settings.parameters = request.parameters;
  settings.drawings = request.drawings;
  settings.console = false;
  settings.observer = request.observer;
  Init();
  const BoxMap map = MapFor(request.parameters);

  CellOutcome cell;
  for (const StatementGroup& group : StatementGroups()) {
    for (const Statement& statement : group.statements) {
      if (!request.only.empty() && request.only.count(statement.name) == 0) continue;
      if (!cell.first_failed.empty() && request.stop_at_failure) return cell;
      StatementOutcome outcome = ProveStatement(map, PendulumStartingArea, {statement.condition, statement.consequence},
                                                statement.name, 0, settings);
      cell.files_complete = cell.files_complete && outcome.files_complete;
      if (outcome.verdict == StatementVerdict::kInterrupted) cell.interrupted = true;
      if (outcome.verdict == StatementVerdict::kFailed && cell.first_failed.empty()) {
        cell.first_failed = outcome.name;
        cell.failed_box = outcome.failed_box;
      }
      cell.statements.push_back(std::move(outcome));
      if (cell.interrupted) return cell;
    }
  }
  return cell;
}
