// The certificate of a refutation, NAME.refutation: the statement, the
// parameter box and the witness box, doubles in C99 hexadecimal form so that
// a checker reads back exactly the boxes the prover verified.
//
//   pendulum-refutation 1
//   statement Cond13
//   parameters C_LO C_HI A_LO A_HI
//   witness X_LO X_HI V_LO V_HI
//   end
#pragma once

#include <string>

#include "flow/pendulum_parameters.h"
#include "interval/searching_area.h"

std::string RefutationCertificateText(const std::string& statement, const PendulumParameters& parameters,
                                      const SearchingArea& witness);

// Writes DIR/NAME.refutation under a temporary name and renames it into
// place; false when it could not be written completely.
bool WriteRefutationCertificate(const std::string& result_dir, const std::string& statement,
                                const PendulumParameters& parameters, const SearchingArea& witness);
