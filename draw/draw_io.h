// DrawIO: a PostScript drawing of boxes and figures of the state plane. The
// constructor writes a fixed header; every figure becomes one stroked path on
// one line. Coordinates are written as offset + Scale * value.
#pragma once

#include <fstream>

#include "geometry/line_segment.h"
#include "geometry/parallelogram.h"
#include "interval/searching_area.h"

class DrawIO {
 public:
  // Creates or truncates the named file and writes the header. A file that
  // cannot be opened is reported as "Hiba" on standard output; the object is
  // still usable and everything written to it is lost.
  explicit DrawIO(const char* name);
  DrawIO(const DrawIO&) = delete;
  DrawIO& operator=(const DrawIO&) = delete;
  // Closes the file; nothing follows the last figure line.
  ~DrawIO() = default;

  std::ofstream File;
  double OffsetX = 0.0;
  double OffsetY = 0.0;
  double Scale = 1.0;
};

// A box at its exact bounds: upper right corner first, counter-clockwise.
DrawIO& operator<<(DrawIO& out, SearchingArea box);
// The closed path through the midpoints of the corners A, B, C, D.
DrawIO& operator<<(DrawIO& out, Parallelogram figure);
// The path from the midpoint of end A to the midpoint of end B.
DrawIO& operator<<(DrawIO& out, LineSegment segment);
