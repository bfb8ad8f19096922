// A minimal Encapsulated PostScript plot: filled grey rectangles (enclosures)
// and one polyline (a trajectory of midpoints), scaled into a fixed page area
// with the data ranges written as axis labels.
#pragma once

#include <string>
#include <vector>

struct PlotRect {
  double x0, x1, y0, y1;
};

struct PlotData {
  std::vector<PlotRect> rects;
  std::vector<std::pair<double, double>> line;
  std::string xlabel, ylabel;
};

// False when the file cannot be opened (then nothing is written).
bool WriteEpsPlot(const std::string& file, const PlotData& data);
