/*
 * Picks doubles from the state and parameter intervals, integrates from each combination and keeps
 * every start with its end. Points thins the intervals to grids, ReferenceEnds crosses them, and
 * HullWidth measures the spread of the results.
 */
#include "tests/flow/support/parameter_grid.h"

#include <algorithm>

// The ends are returned as stored, and the clamp keeps rounding from pushing an inner point
// outside x.
double GridPoint(const INTERVAL& x, int i, int n) {
  if (i == 0) return x.inf;
  if (i == n - 1) return x.sup;
  const double t = static_cast<double>(i) / (n - 1);
  return std::min(x.sup, std::max(x.inf, x.inf + t * (x.sup - x.inf)));
}

namespace {

std::vector<double> Points(const INTERVAL& x, int n) {
  // A thin interval gives one point, not n duplicates.
  if (x.inf == x.sup) return {x.inf};
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(GridPoint(x, i, n));
  return v;
}

}  // namespace

std::vector<ReferenceEnd> ReferenceEnds(const SearchingArea& box, int n, const PendulumParameters& p, int m,
                                        bool centre_too) {
  std::vector<std::pair<double, double>> params;
  for (double c : Points(p.damping, m))
    for (double a : Points(p.forcing, m)) params.emplace_back(c, a);
  const bool thin = p.damping.inf == p.damping.sup && p.forcing.inf == p.forcing.sup;
  if (centre_too && !thin) params.emplace_back(GridPoint(p.damping, 1, 3), GridPoint(p.forcing, 1, 3));
  std::vector<ReferenceEnd> ends;
  for (const auto& [c, a] : params) {
    // For the default parameters the exact pair replaces c and a, so one pass is enough.
    const HpParameters hp = IsDefault(p) ? HpDefaultParameters() : HpParametersAt(c, a);
    // Scaled time 2 advances y1 by 2 pi, one period of the forcing.
    for (double x : Points(box(1), n))
      for (double v : Points(box(2), n)) ends.push_back({x, v, c, a, HpAdvance(HpStart(0.0, x, v), 2.0, hp)});
    if (IsDefault(p)) break;
  }
  return ends;
}

double HullWidth(const std::vector<ReferenceEnd>& ends, int component) {
  // Needs at least one end state.
  double lo = ends.front().end[component].ToDouble(), hi = lo;
  for (const ReferenceEnd& e : ends) {
    const double x = e.end[component].ToDouble();
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  return hi - lo;
}

PendulumParameters ParameterBox(double c, double dc, double a, double da) {
  return {INTERVAL(c - dc, c + dc), INTERVAL(a - da, a + da)};
}
