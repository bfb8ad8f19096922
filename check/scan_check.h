// pendulum_check --scan DIR: verifies a scan folder cell by cell. A cell
// counts as proved only when its journal line is intact, its box is the one
// the checker computes from the window, and every statement's certificate
// (cells/ID/NAME.cert.gz) is present, holds exactly that box on its
// parameters line, and is verified. The theorem of scan.json must then be
// covered by cells that count as proved.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "check/certificate_check.h"
#include "check/scan_folder.h"

namespace check {

// Verifies one certificate (a gzip file) for the parameter box of its cell.
using CellCertificateCheck = std::function<CertificateOutcome(const std::string& path, const CellParameters& box)>;

// The proved cells are verified in parallel (each certificate in parallel
// too), their lines printed in journal order.
// Exit status as RunChecker's: 0 every proved cell and the theorem verified,
// 1 a cell or the theorem rejected (a damaged journal line included), 2 a
// folder that is not a readable, finished scan.
int CheckScanFolder(const std::string& dir, const CellCertificateCheck& verify, std::ostream& out, std::ostream& err);

}  // namespace check
