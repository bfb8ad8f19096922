// DrawIO: a PostScript drawing of boxes and figures of the state plane. The
// constructor writes a fixed header; every figure becomes one stroked path on
// one line (draw/figure_text.h). Coordinates are written as offset + Scale *
// value. The file appears complete or not at all (see ResultFile).
#pragma once

#include <string_view>

#include "draw/result_file.h"

#include "geometry/line_segment.h"
#include "geometry/parallelogram.h"
#include "interval/searching_area.h"

class DrawIO {
 public:
  // Starts the named file and writes the header. A file that cannot be
  // opened is reported as "Hiba" on standard output; the object is still
  // usable and everything written to it is lost.
  explicit DrawIO(const char* name);
  DrawIO(const DrawIO&) = delete;
  DrawIO& operator=(const DrawIO&) = delete;
  // Closes the file unless Close or Discard did; nothing follows the last
  // figure line.
  ~DrawIO();

  // Puts the complete file in place under its name; false (reported as
  // "Hiba") when it could not be written completely.
  bool Close() { return File.Commit(); }
  // Drops everything written; a file of that name is left as it was.
  void Discard() { File.Discard(); }
  // Appends figure lines made with the functions of figure_text.h.
  void WriteLines(std::string_view lines) { File.write(lines.data(), static_cast<std::streamsize>(lines.size())); }

  ResultFile File;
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
