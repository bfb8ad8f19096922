#include "draw/figure_text.h"

#include <charconv>

#include "interval/rounding.h"

namespace {

struct Point {
  double x;
  double y;
};

// The drawn coordinate of the midpoint of a figure coordinate f:
// (inf f + sup f) * scale * 0.5 + offset. This is picture geometry, not an
// enclosure, so it is plain double arithmetic in round-to-nearest whatever
// mode the caller left set.
double MidCoordinate(const INTERVAL& f, double scale, double offset) {
  rounding::RoundNearest nearest;
  double sum = f.inf + f.sup;
  rounding::fence(sum);
  double v = sum * scale * 0.5 + offset;
  rounding::fence(v);
  return v;
}

double BoundCoordinate(double bound, double scale, double offset) {
  rounding::RoundNearest nearest;
  double v = offset + scale * bound;
  rounding::fence(v);
  return v;
}

Point MidPoint(const DrawingFrame& frame, const INTERVAL& x, const INTERVAL& y) {
  return {MidCoordinate(x, frame.scale, frame.offset_x), MidCoordinate(y, frame.scale, frame.offset_y)};
}

Point Corner(const DrawingFrame& frame, double x, double y) {
  return {BoundCoordinate(x, frame.scale, frame.offset_x), BoundCoordinate(y, frame.scale, frame.offset_y)};
}

// The text a default std::ostream writes for v: "%g" with six significant
// digits, which to_chars gives exactly, independent of the rounding mode and
// the locale.
void AppendNumber(std::string& out, double v) {
  char text[32];
  const std::to_chars_result end = std::to_chars(text, text + sizeof(text), v, std::chars_format::general, 6);
  out.append(text, end.ptr);
}

void AppendPoint(std::string& out, const Point& p) {
  AppendNumber(out, p.x);
  out += ' ';
  AppendNumber(out, p.y);
}

void AppendClosedPath(std::string& out, const Point& p1, const Point& p2, const Point& p3, const Point& p4) {
  AppendPoint(out, p1);
  out += " moveto ";
  AppendPoint(out, p2);
  out += " lineto ";
  AppendPoint(out, p3);
  out += " lineto ";
  AppendPoint(out, p4);
  out += " lineto closepath 0 0 0 setrgbcolor stroke \n";
}

}  // namespace

void AppendBoxPath(std::string& out, const SearchingArea& box, const DrawingFrame& frame) {
  const INTERVAL& x = box(1);
  const INTERVAL& y = box(2);
  AppendClosedPath(out, Corner(frame, x.sup, y.sup), Corner(frame, x.inf, y.sup), Corner(frame, x.inf, y.inf),
                   Corner(frame, x.sup, y.inf));
}

void AppendParallelogramPath(std::string& out, const Parallelogram& figure, const DrawingFrame& frame) {
  AppendClosedPath(out, MidPoint(frame, figure.Ax, figure.Ay), MidPoint(frame, figure.Bx, figure.By),
                   MidPoint(frame, figure.Cx, figure.Cy), MidPoint(frame, figure.Dx, figure.Dy));
}

void AppendSegmentPath(std::string& out, const LineSegment& segment, const DrawingFrame& frame) {
  AppendPoint(out, MidPoint(frame, segment.Ax, segment.Ay));
  out += " moveto ";
  AppendPoint(out, MidPoint(frame, segment.Bx, segment.By));
  out += " lineto 0 0 0 setrgbcolor stroke \n";
}
