/*
 * Integrates one pendulum trajectory and its derivatives over scaled time 0 to 2, one forcing
 * period, in ordinary rounded doubles. Each pass of the loop in PointFloorMap expands the current
 * state into a Taylor series, picks a step from the last coefficients and evaluates the series
 * there to get the next state. Gradients travel inside Dual, so the Jacobian comes from the same
 * recurrences as the trajectory.
 */
#include "bench/flow/point_floor.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kOrder = 17;
constexpr double kAtol = 1e-14;
constexpr double kSafety = 0.5;
constexpr double kErrorConstant = 1.0 / 12870.0;  // 8! 8! / 16!
constexpr double kPi = 3.14159265358979323846;

// A value with its gradient with respect to the initial angle and velocity.
struct Dual {
  double v = 0.0, d0 = 0.0, d1 = 0.0;
};
Dual operator*(const Dual& a, const Dual& b) { return {a.v * b.v, a.v * b.d0 + b.v * a.d0, a.v * b.d1 + b.v * a.d1}; }
Dual operator*(double c, const Dual& a) { return {c * a.v, c * a.d0, c * a.d1}; }
Dual operator+(const Dual& a, const Dual& b) { return {a.v + b.v, a.d0 + b.d0, a.d1 + b.d1}; }
Dual operator-(const Dual& a, const Dual& b) { return {a.v - b.v, a.d0 - b.d0, a.d1 - b.d1}; }

// Normalised Taylor coefficients of phase t, angle x and velocity v in the
// scaled time: t' = pi, x' = pi v, v' = pi (-sin x - v / 10 + cos t).
struct Series {
  double t[kOrder + 1], ct[kOrder + 1], st[kOrder + 1];
  Dual x[kOrder + 1], v[kOrder + 1], sx[kOrder + 1], cx[kOrder + 1];
};

// Order n of the sines and cosines needs phase and angle only up to order n, which the previous
// pass has set; they then give order n + 1 of the state. Their entries at kOrder stay unset, so
// they must not be read.
void Generate(double t0, const Dual& x0, const Dual& v0, Series* s) {
  s->t[0] = t0;
  s->x[0] = x0;
  s->v[0] = v0;
  for (int n = 0; n < kOrder; ++n) {
    if (n == 0) {
      s->st[0] = std::sin(t0), s->ct[0] = std::cos(t0);
      const double sx = std::sin(x0.v), cx = std::cos(x0.v);
      s->sx[0] = {sx, cx * x0.d0, cx * x0.d1};
      s->cx[0] = {cx, -sx * x0.d0, -sx * x0.d1};
    } else {
      double a = 0.0, b = 0.0;
      Dual c, d;
      for (int j = 1; j <= n; ++j) {
        a += j * s->t[j] * s->ct[n - j], b += j * s->t[j] * s->st[n - j];
        const Dual jx = static_cast<double>(j) * s->x[j];
        c = c + jx * s->cx[n - j], d = d + jx * s->sx[n - j];
      }
      s->st[n] = a / n, s->ct[n] = -b / n;
      s->sx[n] = (1.0 / n) * c, s->cx[n] = (-1.0 / n) * d;
    }
    const double inv = 1.0 / (n + 1);
    s->t[n + 1] = n == 0 ? kPi * inv : 0.0;
    s->x[n + 1] = (kPi * inv) * s->v[n];
    Dual f = (0.1 * s->v[n]) + s->sx[n];
    f = Dual{s->ct[n], 0.0, 0.0} - f;
    s->v[n + 1] = (kPi * inv) * f;
  }
}

// Solves kErrorConstant * mag * h^i = kAtol for the last two orders and halves the smaller h.
// Gradients have no say in the step.
double StepSize(const Series& s) {
  double h = INFINITY;
  for (int i = kOrder - 1; i <= kOrder; ++i) {
    const double mag = std::max({std::fabs(s.t[i]), std::fabs(s.x[i].v), std::fabs(s.v[i].v)});
    if (mag > 0.0) h = std::min(h, std::pow(kAtol / (kErrorConstant * mag), 1.0 / i));
  }
  return kSafety * h;
}

template <class T>
T Horner(const T* c, double h) {
  T acc = c[kOrder];
  for (int i = kOrder - 1; i >= 0; --i) acc = h * acc + c[i];
  return acc;
}

}  // namespace

PointFloorResult PointFloorMap(double angle, double velocity) {
  Series s;
  double t = 0.0, phase = 0.0;
  // The gradients start as the identity and carry over from step to step, so the chain rule builds
  // the whole period's Jacobian.
  Dual x{angle, 1.0, 0.0}, v{velocity, 0.0, 1.0};
  int steps = 0;
  while (t < 2.0) {
    Generate(phase, x, v, &s);
    double h = StepSize(s);
    // From t = 1.9, a step of 0.3 is cut to 0.1.
    if (t + h >= 2.0) h = 2.0 - t;
    double pa = s.t[kOrder];
    for (int i = kOrder - 1; i >= 0; --i) pa = pa * h + s.t[i];
    phase = pa;
    x = Horner(s.x, h);
    v = Horner(s.v, h);
    t = (t + h >= 2.0) ? 2.0 : t + h;
    ++steps;
  }
  return {x.v, v.v, {{x.d0, x.d1}, {v.d0, v.d1}}, steps};
}
