// pendulum_check --scan DIR: verifies a scan folder cell by cell. A cell
// counts as proved only when its journal line is intact, its box is the one
// the checker computes from the window, and every statement's certificate
// (cells/ID/NAME.cert.gz) is present, holds exactly that box on its
// parameters line, and is verified. A cell counts as refuted only when its
// line is intact, its box is the computed one, and its refutation
// (cells/ID/NAME.refutation.gz) is verified for that box, of the statement
// and with the witness the line names. The theorem of scan.json must then be
// covered by cells that count as proved, its refuted rectangle by cells that
// count as refuted.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "check/certificate_check.h"
#include "check/refutation_check.h"
#include "check/scan_folder.h"

namespace check {

// Verifies one certificate (a gzip file) for the parameter box of its cell.
using CellCertificateCheck = std::function<CertificateOutcome(const std::string& path, const CellParameters& box)>;

// Verifies one refutation (its text) for the parameter box of its cell.
using CellRefutationCheck = std::function<RefutationOutcome(const std::string& text, const CellParameters& box)>;

// The proved and refuted cells are verified in parallel (each certificate in
// parallel too), their lines printed in journal order.
// Exit status as RunChecker's: 0 every proved and refuted cell, the theorem
// and the refuted rectangle verified, 1 a cell, the theorem or the refuted
// rectangle rejected (a damaged journal line included), 2 a folder that is
// not a readable, finished scan.
int CheckScanFolder(const std::string& dir, const CellCertificateCheck& verify, const CellRefutationCheck& refute,
                    std::ostream& out, std::ostream& err);

// Without a check of refutations (or with an empty one): every refuted cell
// is rejected.
int CheckScanFolder(const std::string& dir, const CellCertificateCheck& verify, std::ostream& out, std::ostream& err);

}  // namespace check
