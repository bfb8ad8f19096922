#include "catalogue/refutation_forms.h"

#include "catalogue/sure_conditions.h"
#include "catalogue/sure_violations.h"

namespace {

const RefutationForms kForms[] = {
    {"Cond11", SureCondition11, SureViolation11}, {"Cond12", SureCondition12, SureViolation12},
    {"Cond13", SureCondition13, SureViolation13}, {"Cond21", SureCondition21, SureViolation21},
    {"Cond22", SureCondition22, SureViolation22}, {"Cond23", SureCondition23, SureViolation23},
    {"Cond31", SureCondition31, nullptr},         {"Cond32", SureCondition32, nullptr},
    {"Cond33", SureCondition33, nullptr},         {"Cond4", SureCondition4, SureViolation4},
};

}  // namespace

const RefutationForms* RefutationFormsOf(const std::string& name) {
  for (const RefutationForms& f : kForms) {
    if (name == f.name) return &f;
  }
  return nullptr;
}
