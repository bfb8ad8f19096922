// A refutation certificate (NAME.refutation) as read from its text, and its
// strict reader. Five lines, nothing else:
//
//   pendulum-refutation 1
//   statement NAME
//   parameters C_LO C_HI A_LO A_HI
//   witness X_LO X_HI V_LO V_HI
//   end
//
// every number a double in its printf("%a") spelling.
#pragma once

#include <string>

#include "check/parameters.h"
#include "check/statement.h"

namespace check {

struct RefutationCertificate {
  Statement statement = Statement::Cond11;
  ParameterBox parameters;
  Bounds angle{0, 0}, velocity{0, 0};  // the witness box
};

struct RefutationRead {
  bool ok = false;
  RefutationCertificate certificate;
  int error_line = 0;
  std::string error;
};

// Any departure from the format (a byte, a space, a line end, a number not in
// canonical form, a reversed interval) is an error naming its line.
RefutationRead ReadRefutation(const std::string& text);

}  // namespace check
