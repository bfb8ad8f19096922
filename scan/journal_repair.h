// The repair of a scan folder whose proved cells lost certificates: their
// journal lines are taken out, so that --resume proves those cells again as
// if they had never ended.
#pragma once

#include <set>
#include <string>

#include "scan/scan_geometry.h"

// Rewrites the journal at path (its first complete_bytes; written under a
// temporary name and renamed, so it is the old or the new one after a crash)
// without the lines of the cells ids: their cell lines and the lines of
// their checks. Sets *size to the new journal's length. False with the reason.
bool DropJournalLinesOfCells(const std::string& path, long complete_bytes, const std::set<CellId>& ids, long* size,
                             std::string* why);
