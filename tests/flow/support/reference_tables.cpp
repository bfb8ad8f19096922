/*
 * Loads tab-separated tables into typed rows. ReadRows splits the text into cells, and the two
 * public readers convert those by column position. Decimals go through MPFR, either rounded to the
 * nearest double, required to be a double exactly, or kept as Real. A file that cannot be opened
 * or a row with too few cells throws, so a test cannot pass on partial data.
 */
#include "tests/flow/support/reference_tables.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// tests/reference in the source tree (set by the build).
const char* const kReferenceDir = PENDULUM_REFERENCE_DIR;

std::vector<std::vector<std::string>> ReadRows(const std::string& file) {
  const std::string path = std::string(kReferenceDir) + "/" + file;
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open reference table " + path);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  bool header_seen = false;
  while (std::getline(in, line)) {
    // Comments and blank lines are skipped before the header check, so they may precede the column
    // names.
    if (line.empty() || line[0] == '#') continue;
    if (!header_seen) {  // column names
      header_seen = true;
      continue;
    }
    std::vector<std::string> cells;
    // A trailing tab adds no empty cell, so a row whose last column is blank counts as shorter.
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, '\t')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

// The double a decimal denotes exactly (the table gives exact expansions).
double ExactDouble(const std::string& decimal) {
  // The downward and upward roundings agree only when the decimal is itself a double: 0.5 passes,
  // 0.1 throws.
  const INTERVAL x = DecimalToInterval(decimal);
  if (x.inf != x.sup) throw std::runtime_error("not an exact double: " + decimal);
  return x.inf;
}

// The double nearest to a decimal, by MPFR's correct rounding.
double NearestDouble(const std::string& decimal) { return Real(decimal).ToDouble(); }

}  // namespace

std::vector<PeriodMapPoint> ReadPeriodMapPoints() {
  std::vector<PeriodMapPoint> points;
  for (const auto& c : ReadRows("period_map_points.tsv")) {
    if (c.size() < 7) throw std::runtime_error("short row in period_map_points.tsv");
    const double a = ExactDouble(c[3]), w = ExactDouble(c[4]);
    // Columns 1 and 2 repeat the start state as decimals that must round to the exact doubles in
    // columns 3 and 4.
    if (a != NearestDouble(c[1]) || w != NearestDouble(c[2])) throw std::runtime_error("start state mismatch");
    points.push_back({std::stoi(c[0]), a, w, Real(c[5]), Real(c[6])});
  }
  return points;
}

std::vector<TaylorCoefficientRow> ReadTaylorCoefficients() {
  std::vector<TaylorCoefficientRow> rows;
  for (const auto& c : ReadRows("taylor_coefficients.tsv")) {
    if (c.size() < 7) throw std::runtime_error("short row in taylor_coefficients.tsv");
    TaylorCoefficientRow r{NearestDouble(c[0]), NearestDouble(c[1]), NearestDouble(c[2]), std::stoi(c[3]), {}};
    // Cells 4 to 6 hold the three components.
    for (int k = 0; k < 3; ++k) r.coef[k] = Real(c[4 + k]);
    rows.push_back(r);
  }
  return rows;
}
