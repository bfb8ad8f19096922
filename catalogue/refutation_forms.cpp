/*
 * Maps a statement's name to the functions that judge its witness box and its images, by a linear
 * search through one constant table.
 */
#include "catalogue/refutation_forms.h"

#include "catalogue/sure_conditions.h"
#include "catalogue/sure_violations.h"

namespace {

// The second function is null for Cond31 to Cond33, so a caller must test it before the call.
const RefutationForms kForms[] = {
    {"Cond11", SureCondition11, SureViolation11, false}, {"Cond12", SureCondition12, SureViolation12, false},
    {"Cond13", SureCondition13, SureViolation13, false}, {"Cond21", SureCondition21, SureViolation21, false},
    {"Cond22", SureCondition22, SureViolation22, false}, {"Cond23", SureCondition23, SureViolation23, false},
    {"Cond31", SureCondition31, nullptr, false},         {"Cond32", SureCondition32, nullptr, false},
    {"Cond33", SureCondition33, nullptr, false},         {"Cond4", SureCondition4, SureViolation4, true},
};

}  // namespace

const RefutationForms* RefutationFormsOf(const std::string& name) {
  for (const RefutationForms& f : kForms) {
    // The match is exact; the pointer goes into the static table and is not to be freed.
    if (name == f.name) return &f;
  }
  return nullptr;
}
