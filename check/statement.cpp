/*
 * Maps statements to their certificate names and back; the reverse lookup goes through NameOf, so
 * one switch holds every spelling.
 */
#include "check/statement.h"

namespace check {

std::string NameOf(Statement statement) {
  switch (statement) {
    case Statement::Cond11: return "Cond11";
    case Statement::Cond12: return "Cond12";
    case Statement::Cond13: return "Cond13";
    case Statement::Cond21: return "Cond21";
    case Statement::Cond22: return "Cond22";
    case Statement::Cond23: return "Cond23";
    case Statement::Cond31: return "Cond31";
    case Statement::Cond32: return "Cond32";
    case Statement::Cond33: return "Cond33";
    case Statement::Cond4: return "Cond4";
  }
  return "?";
}

std::optional<Statement> StatementNamed(const std::string& name) {
  for (Statement s : kAllStatements) {
    // The match is exact, including case; an unknown name gives an empty optional.
    if (NameOf(s) == name) return s;
  }
  return std::nullopt;
}

}  // namespace check
