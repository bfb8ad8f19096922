// Random operands biased toward the cases where outward rounding goes wrong:
// signed zeros, subnormals, huge and tiny magnitudes, bounds a few ulps apart,
// zero crossings and point intervals. Seeded, so every run draws the same.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>

#include "interval/interval.h"

class HardOperands {
 public:
  explicit HardOperands(unsigned long seed) : rng_(seed) {}

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  double Sign() { return Pick(2) ? 1.0 : -1.0; }

  // A double of a magnitude class chosen at random.
  double Real() {
    switch (Pick(10)) {
      case 0:
        return Sign() * 0.0;
      case 1:  // subnormal
        return Sign() * std::ldexp(Uniform(1.0, 2.0), -1074 + Pick(52));
      case 2:  // tiny normal
        return Sign() * std::ldexp(Uniform(1.0, 2.0), -1022 + Pick(120));
      case 3:  // huge, products and sums may overflow
        return Sign() * std::ldexp(Uniform(1.0, 2.0), 900 + Pick(124));
      case 4:  // one and its neighbours
        return Sign() * std::ldexp(1.0 + Pick(4) * DBL_EPSILON, -Pick(2));
      case 5:  // small integers and halves: exact products and sums
        return Sign() * 0.5 * Pick(40);
      case 6:
        return Sign() * std::ldexp(Uniform(1.0, 2.0), Pick(61) - 30);
      default:
        return Sign() * Uniform(0.0, 10.0);
    }
  }

  // A non-zero double.
  double NonZero() {
    double r;
    do r = Real();
    while (r == 0.0);
    return r;
  }

  double StepsFrom(double x, int ulps) {
    for (int i = 0; i < ulps; ++i) x = std::nextafter(x, HUGE_VAL);
    return x;
  }

  // An interval of a shape chosen at random.
  INTERVAL Interval() {
    const double a = Real();
    switch (Pick(6)) {
      case 0:
        return INTERVAL(a);
      case 1:  // a few ulps wide
        return INTERVAL(a, StepsFrom(a, 1 + Pick(4)));
      case 2:  // crosses zero
        return INTERVAL(-std::fabs(a), std::fabs(Real()));
      case 3: {  // one sign
        const double b = std::copysign(Real(), a);
        return INTERVAL(a, b);
      }
      case 4:  // a zero bound
        return Pick(2) ? INTERVAL(Sign() * 0.0, a) : INTERVAL(a, 0.0);
      default:
        return INTERVAL(a, Real());
    }
  }

  // A double in [x.inf, x.sup]: an end point, or a point in between.
  double PointIn(const INTERVAL& x) {
    if (Pick(3) == 0) return Pick(2) ? x.inf : x.sup;
    const double t = Uniform(0.0, 1.0);
    const double p = x.inf * (1.0 - t) + x.sup * t;  // finite even when sup - inf overflows
    return std::clamp(p, x.inf, x.sup);
  }

  std::mt19937_64& engine() { return rng_; }

 private:
  std::mt19937_64 rng_;
};
