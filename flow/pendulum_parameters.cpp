/*
 * Builds the default parameters and classifies intervals by the exact bits or the spacing of their
 * bounds.
 */
#include "flow/pendulum_parameters.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

bool SameBits(double a, double b) {
  std::uint64_t x, y;
  // Unlike ==, comparing bits tells 0.0 from -0.0.
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

bool SameBits(const INTERVAL& a, const INTERVAL& b) { return SameBits(a.inf, b.inf) && SameBits(a.sup, b.sup); }

}  // namespace

PendulumParameters DefaultParameters() {
  const INTERVAL one(1.0);
  return {one / 10.0, one};
}

bool IsDefault(const PendulumParameters& p) {
  const PendulumParameters d = DefaultParameters();
  return SameBits(p.damping, d.damping) && SameBits(p.forcing, d.forcing);
}

bool IsThin(const INTERVAL& x) {
  // [1, 1] and [1, 1 + 2^-52] are thin, [1, 1 + 2^-51] is not.
  return x.inf == x.sup || (x.inf < x.sup && std::nextafter(x.inf, INFINITY) == x.sup);
}
