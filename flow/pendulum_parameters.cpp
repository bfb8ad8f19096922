#include "flow/pendulum_parameters.h"

#include <cmath>

PendulumParameters DefaultParameters() {
  const INTERVAL one(1.0);
  return PendulumParameters{one / 10.0, one};
}

bool IsDefault(const PendulumParameters& p) {
  const PendulumParameters d = DefaultParameters();
  return p.damping.inf == d.damping.inf && p.damping.sup == d.damping.sup && p.forcing.inf == d.forcing.inf &&
         p.forcing.sup == d.forcing.sup;
}

bool IsThin(const INTERVAL& x) { return x.inf == x.sup || std::nextafter(x.inf, INFINITY) == x.sup; }
