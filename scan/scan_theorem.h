// What a scan proves: the largest rectangle of parameters covered by proved
// cells, and the sentence that states it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scan/largest_rectangle.h"
#include "scan/scan_run.h"

struct ScanTheorem {
  GridRectangle cells;      // on the grid of the deepest level
  DoubleBounds damping, forcing;  // its bounds, as the certificates of its cells hold them
};

// The cells for which marked holds, marked on the grid of the deepest level
// (covered[col * rows + row]).
std::vector<bool> MarkedGrid(const ScanGeometry& geometry, const ScanCells& cells,
                             const std::function<bool(const CellRecord&)>& marked);
bool IsProved(const CellRecord& record);
bool IsRefuted(const CellRecord& record);
// MarkedGrid of the proved cells.
std::vector<bool> ProvedGrid(const ScanGeometry& geometry, const ScanCells& cells);

// The largest rectangle of proved cells; with marked, of the cells it marks.
ScanTheorem FindTheorem(const ScanGeometry& geometry, const ScanCells& cells,
                        const std::function<bool(const CellRecord&)>& marked = IsProved);

// "All ten statements hold for every c in [0.08, 0.12] and A in [0.96, 1.04]."
// with the bounds printed as decimals rounded inward, so that the sentence
// claims no parameter the certificates do not cover (the certificates' bounds
// are the grid points rounded outward, so an exact decimal grid point prints
// as itself); a sentence saying so when no cell was proved.
std::string TheoremText(const ScanTheorem& theorem, const std::vector<std::string>& chosen);

// The theorem of the refuted cells: for the largest rectangle of refuted
// cells, "Cond23 is false for every c in [..] and A in [..]." when one
// statement is refuted in all of them, otherwise "For every c in [..] and A
// in [..] one of Cond22, Cond23 is false."; bounds rounded inward. Empty when
// no cell was refuted.
std::string RefutedText(const ScanTheorem& refuted, const ScanGeometry& geometry, const ScanCells& cells);

// Decimals of b rounded outward (an enclosure of the box) or inward (a part
// of it), as "[lo, hi]", each the shortest within one unit in the last place
// of its bound (OuterIntervalText, InnerIntervalText).
std::string OutwardDecimals(const DoubleBounds& b);
std::string InwardDecimals(const DoubleBounds& b);
