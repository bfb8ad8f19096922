/*
 * Each inserted figure becomes PostScript text in the frame current at that moment, so changing an
 * offset or Scale affects later figures only.
 */
#include "draw/draw_io.h"

#include <string>

#include "draw/figure_text.h"

namespace {

DrawingFrame Frame(const DrawIO& out) { return {out.OffsetX, out.OffsetY, out.Scale}; }

}  // namespace

DrawIO::DrawIO(const char* name) : File(name) {
  // Translating before scaling keeps the shift in points; the width, set after scaling, is 0.0001
  // * 20 = 0.002 points.
  File << "%!ps \n"
       << "200 100 translate\n"
       << "20 20 scale\n"
       << "0.0001 setlinewidth\n"
       << "\n";
}

// Leaving scope commits, even on an early return, so an abandoned drawing needs Discard first.
DrawIO::~DrawIO() {
  if (File.is_open()) File.Commit();
}

DrawIO& operator<<(DrawIO& out, SearchingArea box) {
  std::string line;
  AppendBoxPath(line, box, Frame(out));
  out.WriteLines(line);
  return out;
}

DrawIO& operator<<(DrawIO& out, Parallelogram figure) {
  std::string line;
  AppendParallelogramPath(line, figure, Frame(out));
  out.WriteLines(line);
  return out;
}

DrawIO& operator<<(DrawIO& out, LineSegment segment) {
  std::string line;
  AppendSegmentPath(line, segment, Frame(out));
  out.WriteLines(line);
  return out;
}
