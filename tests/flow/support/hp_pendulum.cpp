/*
 * Builds the Taylor series of a state order by order and sums it over short steps to follow one
 * trajectory. The overloads without parameters forward to the full ones with the default pair.
 * HpAdvance expands afresh around each intermediate state, so only the state passes from step to
 * step. Time is carried as component 0, which keeps the system autonomous.
 */
#include "tests/flow/support/hp_pendulum.h"

#include <cmath>

namespace {

constexpr int kOrder = 32;
constexpr double kMaxStep = 1.0 / 40.0;

}  // namespace

HpState HpStart(double y1, double y2, double y3) { return {Real(y1), Real(y2), Real(y3)}; }

// Divided in Real because the double 0.1 is not exactly 1/10.
HpParameters HpDefaultParameters() { return {Real(1.0) / Real(10.0), Real(1.0)}; }
HpParameters HpParametersAt(double damping, double forcing) { return {Real(damping), Real(forcing)}; }

std::vector<HpState> HpTaylorCoefficients(const HpState& y0, int order) {
  return HpTaylorCoefficients(y0, order, HpDefaultParameters());
}

std::vector<HpState> HpTaylorCoefficients(const HpState& y0, int order, const HpParameters& p) {
  const Real pi = Real::Pi();
  std::vector<HpState> y(order + 1);
  std::vector<Real> s2(order + 1), c2(order + 1), s1(order + 1), c1(order + 1);
  y[0] = y0;
  // Pass n reads y up to order n and writes order n + 1, so the orders must rise.
  for (int n = 0; n < order; ++n) {
    // sin/cos of y2 and y1 at order n from s' = c u', c' = -s u'.
    if (n == 0) {
      s2[0] = Sin(y[0][1]), c2[0] = Cos(y[0][1]);
      s1[0] = Sin(y[0][0]), c1[0] = Cos(y[0][0]);
    } else {
      Real a, b, c, d;
      // Starting at j = 1 reads only sine and cosine orders below n; for n = 1, s2[1] = y[1][1] *
      // c2[0].
      for (int j = 1; j <= n; ++j) {
        const Real j2 = Real(static_cast<double>(j)) * y[j][1];
        const Real j1 = Real(static_cast<double>(j)) * y[j][0];
        a += j2 * c2[n - j], b += j2 * s2[n - j];
        c += j1 * c1[n - j], d += j1 * s1[n - j];
      }
      const Real dn(static_cast<double>(n));
      s2[n] = a / dn, c2[n] = -(b / dn);
      s1[n] = c / dn, c1[n] = -(d / dn);
    }
    const Real f1 = n == 0 ? pi : Real(0.0);
    const Real f2 = pi * y[n][2];
    const Real f3 = pi * ((p.forcing * c1[n] - s2[n]) - p.damping * y[n][2]);
    const Real np1(static_cast<double>(n + 1));
    y[n + 1] = {f1 / np1, f2 / np1, f3 / np1};
  }
  return y;
}

HpState HpAdvance(const HpState& y0, double ds) { return HpAdvance(y0, ds, HpDefaultParameters()); }

HpState HpAdvance(const HpState& y0, double ds, const HpParameters& p) {
  // The sign of ds stays in h. A ds of 2 gives 80 steps, and 0 gives one step of length zero.
  const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(ds) / kMaxStep)));
  const Real h = Real(ds) / Real(static_cast<double>(steps));
  HpState y = y0;
  for (int k = 0; k < steps; ++k) {
    const std::vector<HpState> t = HpTaylorCoefficients(y, kOrder, p);
    for (int c = 0; c < 3; ++c) {
      Real acc = t[kOrder][c];
      // Horner's scheme from the highest order down.
      for (int i = kOrder - 1; i >= 0; --i) acc = acc * h + t[i][c];
      y[c] = acc;
    }
  }
  return y;
}
