// The text of one figure of a drawing: a stroked path on one line, its
// coordinates in the default stream format (six significant digits, as
// printf "%g"). Every drawing line of the program is made here, so a line
// formatted ahead on a worker thread is the same text the drawing itself
// would write.
#pragma once

#include <string>

#include "geometry/line_segment.h"
#include "geometry/parallelogram.h"
#include "interval/searching_area.h"

// Where a figure coordinate f is drawn: offset + scale * f.
struct DrawingFrame {
  double offset_x = 0.0;
  double offset_y = 0.0;
  double scale = 1.0;
};

// A box at its exact bounds: upper right corner first, counter-clockwise.
void AppendBoxPath(std::string& out, const SearchingArea& box, const DrawingFrame& frame = {});
// The closed path through the midpoints of the corners A, B, C, D.
void AppendParallelogramPath(std::string& out, const Parallelogram& figure, const DrawingFrame& frame = {});
// The path from the midpoint of end A to the midpoint of end B.
void AppendSegmentPath(std::string& out, const LineSegment& segment, const DrawingFrame& frame = {});
