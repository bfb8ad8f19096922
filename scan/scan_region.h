// The regions of a scan as polygons: the union of the proved cells, of the
// refuted cells (together and by statement) and of the undecided cells, each
// traced on the grid of the deepest level. Written to DIR/region.json.
#pragma once

#include <iosfwd>
#include <vector>

#include "scan/scan_report.h"

// A closed ring of grid vertices (column, row) on the deepest level's grid,
// without repeating its first vertex; only corners are kept.
struct GridRing {
  std::vector<std::pair<long, long>> vertices;
};

// One 4-connected piece of a region: its outer ring counter-clockwise (the
// region on its left) and its holes clockwise.
struct GridPolygon {
  GridRing outer;
  std::vector<GridRing> holes;
};

// The polygons of the cells marked in covered[col * rows + row]. Cells that
// touch only at a corner belong to different polygons or rings: a hole that
// touches the outer ring at a corner is a ring of its own.
std::vector<GridPolygon> TracePolygons(const std::vector<bool>& covered, long cols, long rows);

// DIR/region.json: the window, the grid and the polygons of every region,
// each vertex as grid indices (the exact grid point is window.lo + (window.hi
// - window.lo) index / parts) and as a point (c, A) for drawing.
void WriteRegionJson(std::ostream& out, const ScanSummary& summary);
