// The a priori enclosure of one step, on the linear test equation whose solution is known.
#include <gtest/gtest.h>

#include <arb.h>

#include "check/flow/a_priori.h"
#include "check/flow/oscillator.h"
#include "check/flow/settings.h"
#include "check/flow/taylor_series.h"
#include "linear_solution.h"

namespace check::flow {
namespace {

struct EnclosureCase {
  double t0, h;
  slong order;
  double radius;  // half-width of the start box around (0.8, -1.1)
  bool validates;
};

// Short and long steps; the last rows are too long for their order and must be refused.
const EnclosureCase kCases[] = {
    {0.0, 0.3, 20, 0.0, true},  {1.0, 1.0, 20, 1e-3, true}, {2.5, 2.0, 24, 1e-2, true},
    {0.4, 0.8, 3, 1e-4, true},  {5.0, 1.5, 6, 0.1, true},   {0.0, 4.0, 3, 0.0, false},
    {0.0, 9.0, 8, 1e-3, false},
};

TEST(APrioriEnclosure, HoldsExactTrajectoriesOrRefuses) {
  constexpr slong kPrec = 128;
  constexpr double kX = 0.8, kV = -1.1;
  const Oscillator linear(Restoring::kLinear, kPrec);
  for (const EnclosureCase& k : kCases) {
    SCOPED_TRACE(::testing::Message() << "t0=" << k.t0 << " h=" << k.h << " order=" << k.order);
    FlowSettings settings;
    settings.order = k.order;
    Series over_box;
    APrioriWork work;
    StepWindow window;
    Vec2 enclosure, top;
    BallArray t(1), x(1), v(1);
    arb_set_d(t[0], k.t0);
    arb_set_d(x[0], kX);
    arb_set_d(v[0], kV);
    if (k.radius > 0) {
      mag_set_d(arb_radref(x[0]), k.radius);
      mag_set_d(arb_radref(v[0]), k.radius);
    }
    SolutionSeries(linear, t[0], x[0], v[0], k.order, false, over_box, kPrec);
    arb_set_d(window.h[0], k.h);
    arb_set_d(window.h_up[0], k.h);
    arb_add(window.times[0], t[0], window.h[0], kPrec);
    arb_union(window.times[0], window.times[0], t[0], kPrec);
    const bool found = APrioriEnclosure(linear, settings, over_box, window, work, enclosure, top);
    ASSERT_EQ(found, k.validates);
    if (!found) continue;
    BallArray time(1), ex(1), ev(1);
    const double corners[] = {-1, 0, 1};
    for (int j = 0; j <= 16; ++j) {
      arb_set_d(time[0], k.t0 + k.h * j / 16.0);
      for (double cx : corners) {
        for (double cv : corners) {
          testing::LinearSolution(ex[0], ev[0], time[0], kX + cx * k.radius, kV + cv * k.radius, 256,
                                  k.t0);
          EXPECT_TRUE(arb_contains(enclosure[0], ex[0])) << "tau " << j;
          EXPECT_TRUE(arb_contains(enclosure[1], ev[0])) << "tau " << j;
        }
      }
    }
  }
}

}  // namespace
}  // namespace check::flow
