/*
 * Lays out a refutation as keyword lines and writes it through a ResultFile, whose Commit decides
 * the result.
 */
#include "proof/refutation_certificate.h"

#include "draw/result_file.h"
#include "proof/certificate_writer.h"

namespace {

// The closing newline belongs to the text, so the caller appends the next keyword directly.
std::string Bounds(const INTERVAL& a, const INTERVAL& b) {
  return HexDouble(a.inf) + " " + HexDouble(a.sup) + " " + HexDouble(b.inf) + " " + HexDouble(b.sup) + "\n";
}

}  // namespace

// The witness needs two components, angle then velocity; bounds are hexadecimal so no rounding
// moves them.
std::string RefutationCertificateText(const std::string& statement, const PendulumParameters& parameters,
                                      const SearchingArea& witness) {
  return "pendulum-refutation 1\nstatement " + statement + "\nparameters " +
         Bounds(parameters.damping, parameters.forcing) + "witness " + Bounds(witness(1), witness(2)) + "end\n";
}

bool WriteRefutationCertificate(const std::string& result_dir, const std::string& statement,
                                const PendulumParameters& parameters, const SearchingArea& witness) {
  ResultFile file(result_dir + "/" + statement + ".refutation");
  file << RefutationCertificateText(statement, parameters, witness);
  return file.Commit();
}
