/*
 * Takes the groups in order through a proof function given by the caller and turns the results
 * into one RunEnd. A failed group is announced as soon as it ends, success once after the loop.
 * InterruptSignal is polled after a successful proof, after a group and after a failure's pause,
 * and it outranks a failure.
 */
#include "proof/run_statements.h"

#include <iostream>
#include <string>

#include "catalogue/cond_cons.h"
#include "proof/interrupt.h"
#include "proof/proof.h"

namespace {

bool Chosen(const RunChoice& choice, const Statement& statement) {
  return choice.only.empty() || choice.only.count(statement.name) != 0;
}

// True when every chosen statement of the group was proved.
bool RunGroup(const StatementGroup& group, ProofFunction proof, const RunChoice& choice) {
  for (const Statement& statement : group.statements) {
    if (!Chosen(choice, statement)) continue;
    std::string name = statement.name;  // Proof takes a writable name
    if (!proof(PendulumStartingArea, statement.condition, statement.consequence, &name[0], 0)) return false;
    // The false returned here is not taken for a failed statement, because RunStatements tests the
    // signal before it looks at the group's result.
    if (InterruptSignal() != 0) return false;
  }
  return true;
}

bool AnyChosen(const StatementGroup& group, const RunChoice& choice) {
  for (const Statement& statement : group.statements) {
    if (Chosen(choice, statement)) return true;
  }
  return false;
}

void Announce(const char* message, std::istream& in, std::ostream& out, const RunChoice& choice) {
  out << message << "\n" << std::flush;
  if (!choice.pause) return;
  // The hint goes to standard error, apart from the message in out.
  if (choice.pause_hint) std::cerr << "(press Enter to continue)\n" << std::flush;
  Pause(in);
}

}  // namespace

void Pause(std::istream& in) {
  std::string line;
  std::getline(in, line);
}

RunEnd RunStatements(const std::vector<StatementGroup>& groups, ProofFunction proof, std::istream& in,
                     std::ostream& out, const RunChoice& choice) {
  bool all_hold = true;
  for (const StatementGroup& group : groups) {
    if (!AnyChosen(group, choice)) continue;
    const bool holds = RunGroup(group, proof, choice);
    // This test must come before holds is used: RunGroup also returns false when interrupted, and
    // the group would otherwise be announced as unsuccessful.
    if (InterruptSignal() != 0) return RunEnd::kInterrupted;
    if (holds) continue;
    all_hold = false;
    Announce(group.failure_message, in, out, choice);
    if (InterruptSignal() != 0) return RunEnd::kInterrupted;
  }
  if (!all_hold) return RunEnd::kSomeFailed;
  // Every statement is done: an interrupt during this last pause only ends the pause.
  Announce(choice.only.empty() ? "All conditions are SUCCESSFUL!" : "All selected conditions are SUCCESSFUL!", in,
           out, choice);
  return RunEnd::kAllProved;
}

RunEnd RunAllStatements(std::istream& in, std::ostream& out, const RunChoice& choice) {
  return RunStatements(StatementGroups(), Proof, in, out, choice);
}
