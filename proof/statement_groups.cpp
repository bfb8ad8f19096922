/*
 * Holds the fixed table that pairs statement names with their condition and consequence functions,
 * built on the first call and then shared by reference. Its order carries meaning: RunStatements
 * proves in it, and WriteSummaryJson derives the group numbers from the positions, so the first
 * entry is group 1.
 */
#include "proof/statement_groups.h"

#include "catalogue/cond_cons.h"

const std::vector<StatementGroup>& StatementGroups() {
  static const std::vector<StatementGroup> groups = {
      {{{"Cond11", PendulumCondition11, PendulumConsequence11},
        {"Cond12", PendulumCondition12, PendulumConsequence12},
        {"Cond13", PendulumCondition13, PendulumConsequence13}},
       "1. condition is unsuccessful!"},
      {{{"Cond21", PendulumCondition21, PendulumConsequence21},
        {"Cond22", PendulumCondition22, PendulumConsequence22},
        {"Cond23", PendulumCondition23, PendulumConsequence23}},
       "2. condition is unsuccessful!"},
      {{{"Cond31", PendulumCondition31, PendulumConsequence31},
        {"Cond32", PendulumCondition32, PendulumConsequence32},
        {"Cond33", PendulumCondition33, PendulumConsequence33}},
       "3. condition is unsuccessful!"},
      {{{"Cond4", PendulumCondition4, PendulumConsequence4}}, "4. condition is unsuccessful!"},
  };
  return groups;
}
