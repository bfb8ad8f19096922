// What a scan proves: the largest rectangle of parameters covered by proved
// cells, and the sentence that states it.
#pragma once

#include <string>
#include <vector>

#include "scan/largest_rectangle.h"
#include "scan/scan_run.h"

struct ScanTheorem {
  GridRectangle cells;      // on the grid of the deepest level
  DoubleBounds damping, forcing;  // its bounds, as the certificates of its cells hold them
};

// The proved cells marked on the grid of the deepest level.
std::vector<bool> ProvedGrid(const ScanGeometry& geometry, const ScanCells& cells);

ScanTheorem FindTheorem(const ScanGeometry& geometry, const ScanCells& cells);

// "All ten statements hold for every c in [0.08, 0.12] and A in [0.96, 1.04]."
// with the bounds printed as decimals rounded inward, so that the sentence
// claims no parameter the certificates do not cover (the certificates' bounds
// are the grid points rounded outward, so an exact decimal grid point prints
// as itself); a sentence saying so when no cell was proved.
std::string TheoremText(const ScanTheorem& theorem, const std::vector<std::string>& chosen);

// Decimals of b rounded outward (an enclosure of the box) or inward (a part
// of it), as "[lo, hi]", each the shortest within one unit in the last place
// of its bound (OuterIntervalText, InnerIntervalText).
std::string OutwardDecimals(const DoubleBounds& b);
std::string InwardDecimals(const DoubleBounds& b);
