// The text a finished scan ends with: the counts, the proved, refuted and
// undecided shares of the window, the first refuted and undecided cells, the
// theorem, the refuted region's sentence, the wall time and the folder.
#pragma once

#include <iosfwd>
#include <string>

#include "scan/scan_report.h"

void WriteSummaryText(std::ostream& out, const std::string& folder, const ScanSummary& summary, double wall_seconds);
