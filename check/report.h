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

}  // namespace check
