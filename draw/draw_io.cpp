/*
 * Writes boxes, parallelograms and segments as PostScript paths. Each operator turns interval
 * coordinates into drawn points with the scale and offsets of the DrawIO, then appends a black
 * outline to its file. The constructor writes the page setup, so it precedes every figure, and the
 * destructor commits the file.
 */
#include "draw/draw_io.h"

#include "interval/rounding.h"

namespace {

struct Point {
  double x;
  double y;
};

// The drawn coordinate of the midpoint of a figure coordinate f:
// (inf f + sup f) * Scale * 0.5 + offset. This is picture geometry, not an
// enclosure, so it is plain double arithmetic in round-to-nearest whatever
// mode the caller left set.
double MidCoordinate(const INTERVAL& f, double scale, double offset) {
  rounding::RoundNearest nearest;
  // For f = [1, 3], scale 2 and offset 5 the result is 4 * 2 * 0.5 + 5 = 9.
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

Point MidPoint(const DrawIO& out, const INTERVAL& x, const INTERVAL& y) {
  return {MidCoordinate(x, out.Scale, out.OffsetX), MidCoordinate(y, out.Scale, out.OffsetY)};
}

Point Corner(const DrawIO& out, double x, double y) {
  return {BoundCoordinate(x, out.Scale, out.OffsetX), BoundCoordinate(y, out.Scale, out.OffsetY)};
}

std::ostream& operator<<(std::ostream& os, const Point& p) { return os << p.x << " " << p.y; }

// The points are joined in the order given, so callers must pass them going round the figure, or
// the outline crosses itself.
void WriteClosedPath(DrawIO& out, const Point& p1, const Point& p2, const Point& p3, const Point& p4) {
  out.File << p1 << " moveto " << p2 << " lineto " << p3 << " lineto " << p4
           << " lineto closepath 0 0 0 setrgbcolor stroke \n";
}

}  // namespace

DrawIO::DrawIO(const char* name) : File(name) {
  // The translation comes before the scaling, so it is in points: drawn (1, 1) lands at (220,
  // 120). The line width is scaled as well, to 0.002 points.
  File << "%!ps \n"
       << "200 100 translate\n"
       << "20 20 scale\n"
       << "0.0001 setlinewidth\n"
       << "\n";
}

DrawIO::~DrawIO() {
  // A file that did not open is not committed.
  if (File.is_open()) File.Commit();
}

DrawIO& operator<<(DrawIO& out, SearchingArea box) {
  const INTERVAL& x = box(1);
  const INTERVAL& y = box(2);
  WriteClosedPath(out, Corner(out, x.sup, y.sup), Corner(out, x.inf, y.sup), Corner(out, x.inf, y.inf),
                  Corner(out, x.sup, y.inf));
  return out;
}

DrawIO& operator<<(DrawIO& out, Parallelogram figure) {
  // Vertices are drawn at the midpoints of their intervals, so their widths do not show.
  WriteClosedPath(out, MidPoint(out, figure.Ax, figure.Ay), MidPoint(out, figure.Bx, figure.By),
                  MidPoint(out, figure.Cx, figure.Cy), MidPoint(out, figure.Dx, figure.Dy));
  return out;
}

DrawIO& operator<<(DrawIO& out, LineSegment segment) {
  out.File << MidPoint(out, segment.Ax, segment.Ay) << " moveto " << MidPoint(out, segment.Bx, segment.By)
           << " lineto 0 0 0 setrgbcolor stroke \n";
  return out;
}
