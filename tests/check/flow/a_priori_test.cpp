// The a priori enclosure of one step, on the linear test equation whose solution is known.
#include "check/flow/a_priori.h"

#include <arb.h>
#include <gtest/gtest.h>

#include "check/flow/oscillator.h"
#include "check/flow/ranges.h"
#include "check/flow/settings.h"
#include "check/flow/taylor_series.h"
#include "linear_solution.h"
#include "rk4_pendulum.h"

namespace check::flow {
namespace {

struct EnclosureCase {
  Restoring restoring;
  double x, v;  // centre of the start box
  double t0, h;
  slong order;
  double radius;  // half-width of the start box
  bool validates;
};

constexpr Restoring kLin = Restoring::kLinear, kSin = Restoring::kSine;
// Short and long steps; rows with validates = false are too long for their order and must be
// refused. The pendulum row of order 1 near the upright position is one where the first
// candidate box misses the trajectory: accepting it unchecked gives a wrong enclosure.
const EnclosureCase kCases[] = {
    {kLin, 0.8, -1.1, 0.0, 0.3, 20, 0.0, true},  {kLin, 0.8, -1.1, 1.0, 1.0, 20, 1e-3, true},
    {kLin, 0.8, -1.1, 2.5, 2.0, 24, 1e-2, true}, {kLin, 0.8, -1.1, 0.4, 0.8, 3, 1e-4, true},
    {kLin, 0.8, -1.1, 5.0, 1.5, 6, 0.1, true},   {kLin, 0.8, -1.1, 0.0, 4.0, 3, 0.0, false},
    {kLin, 0.8, -1.1, 0.0, 9.0, 8, 1e-3, false}, {kSin, 2.4, -0.2, 0.0, 0.5, 20, 1e-3, true},
    {kSin, 3.1, 0.0, 3.0, 1.0, 16, 0.0, true},   {kSin, 3.1, 0.0, 3.0, 1.5, 1, 0.0, false},
    {kSin, 1.0, 1.8, 2.0, 6.0, 4, 0.0, false},
};

// The state at time t0 + tau of the solution through (x0, v0) at t0: closed form for the linear
// equation, a fine Runge-Kutta integration for the pendulum (margin 1e-9 then).
bool InsideEnclosure(const EnclosureCase& k, const Vec2& enclosure, double x0, double v0,
                     double tau) {
  if (k.restoring == kLin) {
    BallArray time(1), ex(1), ev(1);
    arb_set_d(time[0], k.t0 + tau);
    testing::LinearSolution(ex[0], ev[0], time[0], x0, v0, 256, k.t0);
    return arb_contains(enclosure[0], ex[0]) && arb_contains(enclosure[1], ev[0]);
  }
  long double x = x0, v = v0;
  testing::Rk4Pendulum(k.t0, tau, x, v);
  const Range rx = RangeFromBall(enclosure[0]), rv = RangeFromBall(enclosure[1]);
  return rx.lo - 1e-9 < x && x < rx.hi + 1e-9 && rv.lo - 1e-9 < v && v < rv.hi + 1e-9;
}

// Both arithmetics of the series: balls of doubles and Arb.
TEST(APrioriEnclosure, HoldsExactTrajectoriesOrRefuses) {
  constexpr slong kPrec = 128;
  for (const bool doubles : {true, false}) {
    for (const EnclosureCase& k : kCases) {
      const Oscillator eq(k.restoring, kPrec);
      SCOPED_TRACE(::testing::Message() << "start (" << k.x << ", " << k.v << ") t0=" << k.t0
                                        << " h=" << k.h << " order=" << k.order
                                        << (doubles ? " in doubles" : " in Arb"));
      FlowSettings settings;
      settings.order = k.order;
      settings.precision = kPrec;
      settings.series_in_doubles = doubles;
      Series over_box;
      APrioriWork work;
      StepWindow window;
      Vec2 enclosure, top;
      BallArray t(1), x(1), v(1);
      arb_set_d(t[0], k.t0);
      arb_set_d(x[0], k.x);
      arb_set_d(v[0], k.v);
      if (k.radius > 0) {
        mag_set_d(arb_radref(x[0]), k.radius);
        mag_set_d(arb_radref(v[0]), k.radius);
      }
      SolutionSeriesWith(settings, eq, t[0], x[0], v[0], k.order, false, over_box);
      arb_set_d(window.h[0], k.h);
      arb_set_d(window.h_up[0], k.h);
      arb_add(window.times[0], t[0], window.h[0], kPrec);
      arb_union(window.times[0], window.times[0], t[0], kPrec);
      const bool found = APrioriEnclosure(eq, settings, over_box, window, work, enclosure, top);
      EXPECT_EQ(found, k.validates);
      if (!found) continue;  // otherwise E must hold the trajectories, whatever the row expects
      for (int j = 0; j <= 16; ++j) {
        for (double cx : {-1.0, 0.0, 1.0}) {
          for (double cv : {-1.0, 0.0, 1.0}) {
            EXPECT_TRUE(InsideEnclosure(k, enclosure, k.x + cx * k.radius, k.v + cv * k.radius,
                                        k.h * j / 16.0))
                << "tau " << k.h * j / 16.0 << " corner " << cx << ", " << cv;
          }
        }
      }
  }
  }
}

// With a parameter box, E holds the trajectories and y_{p+1}([t, t+h], E) the top coefficient
// for every parameter of the box (their corners here), not for its midpoint only. A wide
// forcing interval and a point start make the forcing's effect on the top coefficient larger
// than E's own width.
TEST(APrioriEnclosure, HoldsEveryParameterOfTheBox) {
  constexpr slong kPrec = 128;
  for (const bool doubles : {true, false}) {
    SCOPED_TRACE(doubles ? "in doubles" : "in Arb");
    constexpr slong kOrder = 12;
    const double c_lo = 0.05, c_hi = 0.15, a_lo = 0.5, a_hi = 1.5;
    BallArray damping(1), forcing(1), t(1), x(1), v(1);
    arb_set_d(damping[0], (c_lo + c_hi) / 2);
    mag_set_d(arb_radref(damping[0]), (c_hi - c_lo) / 2);
    arb_set_d(forcing[0], (a_lo + a_hi) / 2);
    mag_set_d(arb_radref(forcing[0]), (a_hi - a_lo) / 2);
    const Oscillator eq(kSin, damping[0], forcing[0], true, kPrec);
    const double t0 = 0.3, h = 0.05, x0 = 2.4, v0 = -0.2;
    arb_set_d(t[0], t0);
    arb_set_d(x[0], x0);
    arb_set_d(v[0], v0);
    FlowSettings settings;
    settings.order = kOrder;
    settings.precision = kPrec;
    settings.series_in_doubles = doubles;
    Series over_box, point;
    APrioriWork work;
    StepWindow window;
    Vec2 enclosure, top;
    SolutionSeriesWith(settings, eq, t[0], x[0], v[0], kOrder, false, over_box);
    arb_set_d(window.h[0], h);
    arb_set_d(window.h_up[0], h);
    arb_add(window.times[0], t[0], window.h[0], kPrec);
    arb_union(window.times[0], window.times[0], t[0], kPrec);
    ASSERT_TRUE(APrioriEnclosure(eq, settings, over_box, window, work, enclosure, top));
    BallArray c(1), a(1);
    for (double cc : {c_lo, c_hi}) {
      for (double aa : {a_lo, a_hi}) {
        arb_set_d(c[0], cc);
        arb_set_d(a[0], aa);
        const Oscillator corner(kSin, c[0], a[0], false, kPrec);
        SolutionSeries(corner, t[0], x[0], v[0], kOrder + 1, false, point, kPrec);
        for (int k = 0; k < kDim; ++k) {
          EXPECT_TRUE(arb_contains(top[k], point.coefficient(k, kOrder + 1))) << cc << " " << aa << " " << k;
        }
        for (int j = 0; j <= 8; ++j) {
          long double xx = x0, vv = v0;
          testing::Rk4Pendulum(t0, h * j / 8, xx, vv, cc, aa);
          const Range rx = RangeFromBall(enclosure[0]), rv = RangeFromBall(enclosure[1]);
          EXPECT_TRUE(rx.lo - 1e-9 < xx && xx < rx.hi + 1e-9 && rv.lo - 1e-9 < vv && vv < rv.hi + 1e-9)
              << cc << " " << aa << " tau " << h * j / 8;
        }
      }
  }
  }
}

}  // namespace
}  // namespace check::flow
