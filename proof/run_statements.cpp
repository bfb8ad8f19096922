#include "proof/run_statements.h"

#include <istream>
#include <ostream>
#include <string>

#include "catalogue/cond_cons.h"
#include "proof/proof.h"

namespace {

bool RunGroup(const StatementGroup& group, ProofFunction proof) {
  for (const Statement& statement : group.statements) {
    std::string name = statement.name;  // Proof takes a writable name
    if (!proof(PendulumStartingArea, statement.condition, statement.consequence, &name[0], 0)) return false;
  }
  return true;
}

void Announce(const char* message, std::istream& in, std::ostream& out) {
  out << message << "\n" << std::flush;
  Pause(in);
}

}  // namespace

void Pause(std::istream& in) {
  std::string line;
  std::getline(in, line);
}

void RunStatements(const std::vector<StatementGroup>& groups, ProofFunction proof, std::istream& in,
                   std::ostream& out) {
  bool all_hold = true;
  for (const StatementGroup& group : groups) {
    if (RunGroup(group, proof)) continue;
    all_hold = false;
    Announce(group.failure_message, in, out);
  }
  if (all_hold) Announce("All conditions are SUCCESSFUL!", in, out);
}

void RunAllStatements(std::istream& in, std::ostream& out) { RunStatements(StatementGroups(), Proof, in, out); }
