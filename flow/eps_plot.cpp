/*
 * Draws in two passes: the first collects the finite extent of the data on each axis, the second
 * maps every coordinate through these ranges into a fixed frame and writes it as PostScript text.
 * Fix has to run between the two, because Map divides by the width of the range.
 */
#include "flow/eps_plot.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

constexpr double kLeft = 60, kBottom = 50, kWidth = 400, kHeight = 300;

struct Range {
  // Starts inverted, so the first finite value sets both ends and an axis without data is
  // recognised by lo > hi.
  double lo = INFINITY, hi = -INFINITY;
  void Add(double v) {
    // An infinite bound does not stretch the scale; Map later clamps it to the edge of the frame.
    if (!std::isfinite(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  void Fix() {
    if (!(lo <= hi)) lo = 0, hi = 1;
    // A single value gets a range of width 1: lo = hi = 2 becomes 1.5 to 2.5, and X(2) is 60 + 0.5
    // * 400 = 260, mid-frame.
    if (hi - lo < 1e-300) lo -= 0.5, hi += 0.5;
  }
  double Map(double v, double origin, double size) const {
    v = std::min(std::max(v, lo), hi);
    return origin + (v - lo) / (hi - lo) * size;
  }
};

}  // namespace

bool WriteEpsPlot(const std::string& file, const PlotData& data) {
  std::ofstream out(file);
  if (!out) return false;
  Range rx, ry;
  for (const PlotRect& r : data.rects) rx.Add(r.x0), rx.Add(r.x1), ry.Add(r.y0), ry.Add(r.y1);
  for (const auto& p : data.line) rx.Add(p.first), ry.Add(p.second);
  rx.Fix();
  ry.Fix();
  auto X = [&](double v) { return rx.Map(v, kLeft, kWidth); };
  auto Y = [&](double v) { return ry.Map(v, kBottom, kHeight); };

  out << "%!PS-Adobe-3.0 EPSF-3.0\n";
  // 20 points are left beyond the frame: 60 + 400 + 20 = 480 wide, 50 + 300 + 20 = 370 high.
  out << "%%BoundingBox: 0 0 " << static_cast<int>(kLeft + kWidth + 20) << " "
      << static_cast<int>(kBottom + kHeight + 20) << "\n";
  out << "%%Title: " << data.ylabel << " against " << data.xlabel << "\n%%EndComments\n";
  out << "0.75 setgray\n";
  for (const PlotRect& r : data.rects) {
    const double x0 = X(r.x0), x1 = X(r.x1), y0 = Y(r.y0), y1 = Y(r.y1);
    // The minimum of 0.2 points keeps a rectangle of zero width or height visible.
    out << x0 << " " << y0 << " " << std::max(x1 - x0, 0.2) << " " << std::max(y1 - y0, 0.2) << " rectfill\n";
  }
  // The line follows the rectangles because later PostScript paint covers earlier paint.
  out << "0 setgray 0.5 setlinewidth\n";
  if (!data.line.empty()) {
    out << "newpath " << X(data.line[0].first) << " " << Y(data.line[0].second) << " moveto\n";
    for (size_t i = 1; i < data.line.size(); ++i)
      out << X(data.line[i].first) << " " << Y(data.line[i].second) << " lineto\n";
    out << "stroke\n";
  }
  out << "newpath " << kLeft << " " << kBottom << " " << kWidth << " " << kHeight << " rectstroke\n";
  out << "/Helvetica findfont 9 scalefont setfont\n";
  out << kLeft << " " << kBottom - 14 << " moveto (" << data.xlabel << " " << rx.lo << ") show\n";
  out << kLeft + kWidth - 60 << " " << kBottom - 14 << " moveto (" << rx.hi << ") show\n";
  out << 5 << " " << kBottom << " moveto (" << ry.lo << ") show\n";
  out << 5 << " " << kBottom + kHeight - 9 << " moveto (" << data.ylabel << " " << ry.hi << ") show\n";
  out << "showpage\n%%EOF\n";
  return static_cast<bool>(out);
}
