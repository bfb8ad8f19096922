#pragma once
// Point trajectories of the pendulum by the classical Runge-Kutta method in long double, with
// steps of at most 1/2000: global errors near 1e-13 over one period, far below the 1e-9 margins
// the tests allow.
#include <cmath>

namespace check::flow::testing {

inline void PendulumField(long double t, long double x, long double v, long double& dx,
                          long double& dv) {
  dx = v;
  dv = std::cos(t) - v / 10 - std::sin(x);
}

// Advances (x, v) from time t0 by `duration`.
inline void Rk4Pendulum(long double t0, long double duration, long double& x, long double& v) {
  const int n = static_cast<int>(std::fabs(duration) * 2000) + 1;
  const long double h = duration / n;
  for (int i = 0; i < n; ++i) {
    const long double t = t0 + duration * i / n;
    long double k1x, k1v, k2x, k2v, k3x, k3v, k4x, k4v;
    PendulumField(t, x, v, k1x, k1v);
    PendulumField(t + h / 2, x + h / 2 * k1x, v + h / 2 * k1v, k2x, k2v);
    PendulumField(t + h / 2, x + h / 2 * k2x, v + h / 2 * k2v, k3x, k3v);
    PendulumField(t + h, x + h * k3x, v + h * k3v, k4x, k4v);
    x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
    v += h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
  }
}

// The same for x'' + c x' + sin x = A cos t.
inline void Rk4Pendulum(long double t0, long double duration, long double& x, long double& v,
                        long double c, long double a) {
  const auto field = [c, a](long double t, long double x, long double v, long double& dx,
                            long double& dv) {
    dx = v;
    dv = a * std::cos(t) - c * v - std::sin(x);
  };
  const int n = static_cast<int>(std::fabs(duration) * 2000) + 1;
  const long double h = duration / n;
  for (int i = 0; i < n; ++i) {
    const long double t = t0 + duration * i / n;
    long double k1x, k1v, k2x, k2v, k3x, k3v, k4x, k4v;
    field(t, x, v, k1x, k1v);
    field(t + h / 2, x + h / 2 * k1x, v + h / 2 * k1v, k2x, k2v);
    field(t + h / 2, x + h / 2 * k2x, v + h / 2 * k2v, k3x, k3v);
    field(t + h, x + h * k3x, v + h * k3v, k4x, k4v);
    x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
    v += h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
  }
}

}  // namespace check::flow::testing
