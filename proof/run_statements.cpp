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

bool RunGroups(const std::vector<StatementGroup>& groups, ProofFunction proof, std::istream& in, std::ostream& out) {
  bool all_hold = true;
  for (const StatementGroup& group : groups) {
    if (RunGroup(group, proof)) continue;
    all_hold = false;
    Announce(group.failure_message, in, out);
  }
  return all_hold;
}

void RunAllStatements(std::istream& in, std::ostream& out) {
  if (RunGroups(StatementGroups(), Proof, in, out)) Announce("All conditions are SUCCESSFUL!", in, out);
}
