// Verifies refutation certificates: "NAME is false for every c and A of the
// box". With exact rational geometry on the checker's own figures and its own
// validated flow map:
//   - the witness box holds a state satisfying the Condition (meets the side,
//     for statements 1 and 2; lies in the closed L, M or R, for statement 4);
//   - the image of the witness, enclosed for every parameter of the box (or,
//     when that enclosure is too wide, for each piece of the box halved a few
//     levels deep in the parameter with the larger share), holds no state
//     satisfying the Consequence: moved by -1, 0 or +1 turns it lies
//     in a quadrilateral of the strip, or it lies outside the target region
//     (statements 1, 2); for statement 4 it lies in L, M or R moved so and a
//     step enclosure lies wholly beyond -6.28 or 12.56, or in the band
//     (6.28, 6.29) with velocity <= 0.
// Statement 3 has no refutation in this form and is rejected.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "check/certificate_check.h"
#include "check/flow_image.h"
#include "check/refutation_certificate.h"
#include "check/sure_violation.h"

namespace check {

struct RefutationOutcome {
  Outcome outcome = Outcome::Unreadable;
  RefutationCertificate certificate;  // when readable
  int line = 0;                       // the offending line, when unreadable
  std::string why;                    // when not verified
};

// Reads and verifies the text for the box it holds. With `asked`, a
// refutation of another box is a Mismatch (not checked).
RefutationOutcome CheckRefutation(const std::string& text, const std::optional<ParameterBox>& asked,
                                  const PeriodMapFunction& map);

// The folder holds a NAME.refutation of one of the ten statements.
bool HasRefutationFiles(const std::string& dir);

struct RefutationTally {
  int files = 0, verified = 0, rejected = 0, unreadable = 0, mismatched = 0;
};

// Every NAME.refutation of the folder (the ten statements in their order),
// one line each on out.
RefutationTally CheckRefutationFiles(const std::string& dir, const std::optional<ParameterBox>& asked,
                                     const PeriodMapFunction& map, std::ostream& out);

}  // namespace check
