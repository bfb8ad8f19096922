// The text the checker prints for a certificate.
#pragma once

#include <string>

#include "check/certificate_check.h"
#include "check/figures.h"

namespace check {

// "angle [HEX, HEX] = [DEC, DEC], velocity [HEX, HEX] = [DEC, DEC]"
std::string DescribeBox(const DoubleBox& box);

// One block of lines (each ending with "\n") for the certificate of `name`.
std::string DescribeOutcome(const std::string& name, const CertificateOutcome& outcome);

// Two lines per leaf that needed splitting further: its line, extra pieces
// and box, then the checker's image of the whole leaf and the part of the
// Consequence that failed on it.
std::string DescribeExplained(const CertificateOutcome& outcome);

}  // namespace check
