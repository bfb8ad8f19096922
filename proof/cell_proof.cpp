/*
 * Runs the chosen statements one after another on one box of parameters and gathers their outcomes
 * into a single CellOutcome. ProveCell sets up quiet run settings, calls Init before any proof,
 * and hands each statement to ProveStatement with the map that MapFor picks. The first failure and
 * the first refutation are kept, and an interrupt ends the cell. When a failure stops the run
 * unrefuted and refutation is wanted, RefuteSkipped searches the statements that NotRun finds.
 */
#include "proof/cell_proof.h"

#include <ostream>
#include <streambuf>

#include "catalogue/cond_cons.h"
#include "flow/flow_map.h"
#include "proof/prove_statement.h"
#include "proof/refutation.h"
#include "proof/refutation_certificate.h"
#include "proof/run_settings.h"
#include "proof/statement_groups.h"

namespace {

// Swallows the solver's messages of a quiet cell.
class NullBuffer : public std::streambuf {
 protected:
  // No put area is set, so characters arrive here one at a time; returning the character reports
  // success and keeps the stream from going bad.
  int overflow(int c) override { return c; }
};

// Only the map with parameters supplies a widening and a linear image, which ExamineBox uses to
// choose cuts and to judge sub-boxes without mapping them again.
BoxMap MapFor(const PendulumParameters& parameters) {
  return IsDefault(parameters) ? BoxMap(Map) : BoxMap(MapWithParameters, LatestWidening, LatestLinearImage);
}

// The chosen statements the cell did not run, in their usual order.
std::vector<const Statement*> NotRun(const CellRequest& request, const CellOutcome& cell) {
  std::vector<const Statement*> rest;
  for (const StatementGroup& group : StatementGroups()) {
    for (const Statement& statement : group.statements) {
      if (!request.only.empty() && request.only.count(statement.name) == 0) continue;
      bool run = false;
      for (const StatementOutcome& outcome : cell.statements) run = run || outcome.name == statement.name;
      if (!run) rest.push_back(&statement);
    }
  }
  return rest;
}

// After the first failure had no refutation: the statements the cell skipped,
// each looked at for a refutation without a proof, up to the first refuted.
void RefuteSkipped(const CellRequest& request, CellOutcome& cell) {
  for (const Statement* statement : NotRun(request, cell)) {
    const Refutation r = RefuteStatement(statement->name, request.parameters, nullptr);
    if (!r.found) continue;
    cell.refuted = statement->name;
    cell.witness = r.witness;
    // The write stands first in the && so that it still runs when an earlier file was incomplete.
    cell.files_complete =
        WriteRefutationCertificate(request.result_dir, statement->name, request.parameters, r.witness) &&
        cell.files_complete;
    return;
  }
}

// The first refuted statement of the cell, when there is one.
void NoteRefuted(const StatementOutcome& outcome, CellOutcome& cell) {
  if (outcome.refutation != RefutationResult::kRefuted || !cell.refuted.empty()) return;
  cell.refuted = outcome.name;
  cell.witness = outcome.witness;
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
  settings.refute = request.refute;
  settings.observer = request.observer;
  Init();
  const BoxMap map = MapFor(request.parameters);

  CellOutcome cell;
  for (const StatementGroup& group : StatementGroups()) {
    for (const Statement& statement : group.statements) {
      if (!request.only.empty() && request.only.count(statement.name) == 0) continue;
      // Tested when the next chosen statement comes up, so a failure of the last one skips
      // nothing. With three chosen and the second failing unrefuted, the third is only looked at
      // for a refutation.
      if (!cell.first_failed.empty() && request.stop_at_failure) {
        if (request.refute && cell.refuted.empty()) RefuteSkipped(request, cell);
        return cell;
      }
      StatementOutcome outcome = ProveStatement(map, PendulumStartingArea, {statement.condition, statement.consequence},
                                                statement.name, 0, settings);
      cell.files_complete = cell.files_complete && outcome.files_complete;
      if (outcome.verdict == StatementVerdict::kInterrupted) cell.interrupted = true;
      if (outcome.verdict == StatementVerdict::kFailed && cell.first_failed.empty()) {
        cell.first_failed = outcome.name;
        cell.failed_box = outcome.failed_box;
      }
      // Must come before the move below, which may take the name and witness out of outcome.
      NoteRefuted(outcome, cell);
      cell.statements.push_back(std::move(outcome));
      if (cell.interrupted) return cell;
    }
  }
  return cell;
}
