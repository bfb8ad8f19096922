// Random boxes and coordinates for the soundness tests.
#pragma once

#include <cmath>
#include <random>

#include "interval/interval.h"

namespace random_figures {

// A coordinate near v: a point interval, or an interval a few ulps or up to
// 1e-3 wide around it.
inline INTERVAL Coordinate(double v, std::mt19937_64& rng) {
  std::uniform_int_distribution<int> kind(0, 4);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  switch (kind(rng)) {
    case 0:
      return INTERVAL(std::nextafter(v, -1e300), std::nextafter(v, 1e300));
    case 1:
      return INTERVAL(v, v + 1e-3 * unit(rng));
    default:
      return INTERVAL(v);
  }
}

// A box near the point (x, y): offset by up to `reach`, with sides from 1e-9
// to about 1 on a log scale. In some boxes an edge is put exactly on the
// given touch coordinates, so that boxes touching a figure come up often.
inline void BoxNear(double x, double y, double reach, const INTERVAL& touchX, const INTERVAL& touchY,
                    std::mt19937_64& rng, INTERVAL& X, INTERVAL& Y) {
  std::uniform_real_distribution<double> offset(-reach, reach), logw(-9.0, 0.0), unit(0.0, 1.0);
  const double cx = x + offset(rng), cy = y + offset(rng);
  const double wx = std::pow(10.0, logw(rng)), wy = std::pow(10.0, logw(rng));
  double x0 = cx - wx * unit(rng), x1 = x0 + wx;
  double y0 = cy - wy * unit(rng), y1 = y0 + wy;
  std::uniform_int_distribution<int> snap(0, 11);
  switch (snap(rng)) {
    case 0: x0 = touchX.sup; x1 = x0 + wx; break;
    case 1: x1 = touchX.inf; x0 = x1 - wx; break;
    case 2: y0 = touchY.sup; y1 = y0 + wy; break;
    case 3: y1 = touchY.inf; y0 = y1 - wy; break;
    case 4: x0 = touchX.inf; y1 = touchY.sup; break;
    default: break;
  }
  X = INTERVAL(x0, std::max(x0, x1));
  Y = INTERVAL(y0, std::max(y0, y1));
}

}  // namespace random_figures
