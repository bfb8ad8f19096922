// The flow map with interval parameters: images of boxes of states and
// parameters hold the end states of high-precision point trajectories of the
// same equation, a thin parameter box carried as state components gives
// today's image widths back within 1 %, and the default parameters give
// the images of the three-dimensional map bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "flow/flow_map.h"
#include "flow/flow_streams.h"
#include "flow/period_map.h"
#include "flow/solution.h"
#include "tests/flow/support/map_harness.h"
#include "tests/flow/support/parameter_grid.h"

namespace {

struct Centre {
  double a, w;
};
constexpr Centre kCentres[] = {{0.5, 0.3}, {2.4, -0.2}, {3.0, 1.0}, {4.5, -1.5}, {1.0, 1.8}};

SearchingArea QuietMap(PeriodMap* map, const SearchingArea& box) {
  testing::internal::CaptureStdout();
  const SearchingArea image = map->Map(box, 1, 0);
  testing::internal::GetCapturedStdout();
  return image;
}

std::string Where(const Centre& c, double r, const PendulumParameters& p) {
  return "(" + std::to_string(c.a) + ", " + std::to_string(c.w) + ") r " + std::to_string(r) + " c [" +
         std::to_string(p.damping.inf) + ", " + std::to_string(p.damping.sup) + "] A [" +
         std::to_string(p.forcing.inf) + ", " + std::to_string(p.forcing.sup) + "]";
}

void ExpectHoldsEnds(const SearchingArea& image, const std::vector<ReferenceEnd>& ends, const std::string& what) {
  ASSERT_EQ(Dimension(image), 2) << what;
  for (const ReferenceEnd& e : ends) {
    const std::string from = what + " from (" + std::to_string(e.angle) + ", " + std::to_string(e.velocity) +
                             ", " + std::to_string(e.damping) + ", " + std::to_string(e.forcing) + ")";
    EXPECT_TRUE(Encloses(image(1), e.end[1])) << from << ": angle " << image(1) << " misses " << e.end[1].ToDouble();
    EXPECT_TRUE(Encloses(image(2), e.end[2])) << from << ": velocity " << image(2) << " misses "
                                              << e.end[2].ToDouble();
  }
}

// Boxes of states times boxes of parameters: the image holds the end states
// from the corners, edge midpoints and centre of the state box combined with
// the corners and centre of the parameter box. Rows with one thin parameter
// go through the five-dimensional solver as well.
TEST(PeriodMapParameters, ImagesHoldTrajectoriesFromStateAndParameterGrids) {
  struct Case {
    double r, dc, da;
    int centres;  // the first this many of kCentres
  };
  const Case cases[] = {{5e-4, 1e-4, 1e-4, 5}, {5e-3, 1e-3, 1e-3, 2}, {5e-5, 1e-3, 0.0, 2}, {5e-4, 0.0, 2e-3, 2}};
  PeriodMap map(DefaultParameters());
  for (const Case& k : cases)
    for (int i = 0; i < k.centres; ++i) {
      const Centre& c = kCentres[i];
      const PendulumParameters p = ParameterBox(0.1, k.dc, 1.0, k.da);
      map.SetParameters(p);
      const SearchingArea box = BoxAround(c.a, c.w, k.r);
      const SearchingArea image = QuietMap(&map, box);
      ExpectHoldsEnds(image, ReferenceEnds(box, 3, p, 2, true), Where(c, k.r, p));
    }
}

// The same through MapWithParameters on 4-dim boxes, which also fills the
// step list with records of (t, x, v) that hold the trajectory at the step
// ends.
TEST(PeriodMapParameters, MapWithParametersMapsFourDimensionalBoxes) {
  const Centre& c = kCentres[1];
  const PendulumParameters p = ParameterBox(0.1, 5e-4, 1.0, 5e-4);
  INTERVAL_VECTOR v(4);
  const SearchingArea state = BoxAround(c.a, c.w, 1e-4);
  v(1) = state(1), v(2) = state(2), v(3) = p.damping, v(4) = p.forcing;
  Init();
  testing::internal::CaptureStdout();
  const SearchingArea image = MapWithParameters(SearchingArea(v), 1, 0);
  testing::internal::GetCapturedStdout();
  ExpectHoldsEnds(image, ReferenceEnds(state, 2, p, 2, false), Where(c, 1e-4, p));
  ASSERT_FALSE(Solutions.empty());
  EXPECT_EQ(Solutions.back().GetTcur().sup, 2.0);
  HpState y = HpStart(0.0, state(1).inf, state(2).sup);
  double t = 0.0;
  const HpParameters hp = HpParametersAt(p.damping.sup, p.forcing.inf);
  for (const SOLUTION& s : Solutions) {
    y = HpAdvance(y, s.GetTcur().sup - t, hp);
    t = s.GetTcur().sup;
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(Encloses(s.TightEncl(i), y[i - 1])) << "step to " << t << " comp " << i;
  }
}

// A thin parameter box carried as state components (the five-dimensional
// solver forced): the images hold today's trajectories and have today's
// widths within 1 % (the parameter columns of the set stay without width,
// so nothing is left to widen them but roundings).
TEST(PeriodMapParameters, ThinParametersAsStateGiveTodaysImagesBack) {
  constexpr double kFactor = 1.01;
  PeriodMap as_state(DefaultParameters(), PeriodMap::Mode::kParametersAsState);
  PeriodMap today(DefaultParameters());
  for (const double r : {5e-5, 5e-4, 5e-3})
    for (const Centre& c : kCentres) {
      const SearchingArea box = BoxAround(c.a, c.w, r);
      const SearchingArea image = QuietMap(&as_state, box);
      const SearchingArea reference = QuietMap(&today, box);
      const std::string what = Where(c, r, DefaultParameters());
      ASSERT_EQ(Dimension(reference), 2) << what;
      if (r == 5e-4) ExpectHoldsEnds(image, ReferenceEnds(box, 2, DefaultParameters(), 2, false), what);
      ASSERT_EQ(Dimension(image), 2) << what;
      EXPECT_LE(Diam(image(1)), kFactor * Diam(reference(1))) << what;
      EXPECT_LE(Diam(image(2)), kFactor * Diam(reference(2))) << what;
      EXPECT_LT(as_state.Widening()[2], 1e-14) << what;  // c's enclosure is an ulp wide
      EXPECT_LT(as_state.Widening()[3], 1e-14) << what;
    }
}

// The images of the flow map before it took parameters (the
// three-dimensional solver with PendulumTemplate), bounds in hexadecimal:
// angle inf, sup, velocity inf, sup.
struct RecordedImage {
  double a, w, r;
  double bounds[4];
};
constexpr RecordedImage kImagesBefore[] = {
    {0.5, 0.3, 5e-05, {-0x1.1ede788380fd1p+2, -0x1.1ed4ccc7b1b6cp+2, -0x1.cac5582ab8a35p-1, -0x1.ca8d23e1789fep-1}},
    {2.4, -0.2, 5e-05, {-0x1.cc5548c8b138p+2, -0x1.cc4a75d561f7fp+2, -0x1.7e016540976b1p+0, -0x1.7de7ff59392eep+0}},
    {3, 1, 5e-05, {0x1.3c5d43438af39p+2, 0x1.3c5fa328854d7p+2, 0x1.92ebcce2d8bp-8, 0x1.a8307294d4d4p-8}},
    {4.5, -1.5, 5e-05, {0x1.ac61fc60004c9p+2, 0x1.ac6bff2dfa46cp+2, 0x1.54168214a31cdp-1, 0x1.541ad965bdee7p-1}},
    {1, 1.8, 5e-05, {0x1.8d7b07d325859p+2, 0x1.8d834840d1a1dp+2, 0x1.847ca1775badcp-3, 0x1.8487b8a4d2d0dp-3}},
    {0.5, 0.3, 0.0005, {-0x1.1f0a0ffec83a7p+2, -0x1.1ea932d9444bp+2, -0x1.cbc2b497d852bp-1, -0x1.c98f8b518121ep-1}},
    {2.4, -0.2, 0.0005, {-0x1.cc868cd64f481p+2, -0x1.cc18ffbaa822fp+2, -0x1.7e74bffe14859p+0, -0x1.7d74d9954d492p+0}},
    {3, 1, 0.0005, {0x1.3c527f9d0ab78p+2, 0x1.3c6a752ab196bp+2, 0x1.32b7fa13decc3p-8, 0x1.04218cc060f24p-7}},
    {4.5, -1.5, 0.0005, {0x1.ac34da6295a43p+2, 0x1.ac9933683b26bp+2, 0x1.5402a65d2bbaep-1, 0x1.542f5b50d2bd4p-1}},
    {1, 1.8, 0.0005, {0x1.8d55cc0c2b6f7p+2, 0x1.8da88d468960dp+2, 0x1.8446de2e2a456p-3, 0x1.84bdc0f7fd25ap-3}},
    {0.5, 0.3, 0.005, {-0x1.20c5c97052b92p+2, -0x1.1cec7bdb26ea7p+2, -0x1.d5d867f38bb1cp-1, -0x1.bf61434ff62f3p-1}},
    {2.4, -0.2, 0.005, {-0x1.ceb1f07001114p+2, -0x1.c9d93a147ced4p+2, -0x1.836c6b5e65b08p+0, -0x1.789143b58d6a8p+0}},
    {3, 1, 0.005, {0x1.3bde2e019868ap+2, 0x1.3ce4a58cc7f9p+2, -0x1.61d11d1ea8f37p-7, 0x1.7c21a49f77cb1p-6}},
    {4.5, -1.5, 0.005, {0x1.aa681a1194a65p+2, 0x1.ae6d59d53276ap+2, 0x1.53161733168dbp-1, 0x1.55624284da512p-1}},
    {1, 1.8, 0.005, {0x1.8bd6363f02641p+2, 0x1.8f2c02f3b999dp+2, 0x1.8086bf2861327p-3, 0x1.88948e1216e6bp-3}},
};

void ExpectRecordedImage(const SearchingArea& image, const RecordedImage& k, const std::string& how) {
  const std::string what = how + " (" + std::to_string(k.a) + ", " + std::to_string(k.w) + ") r " + std::to_string(k.r);
  ASSERT_EQ(Dimension(image), 2) << what;
  EXPECT_EQ(image(1).inf, k.bounds[0]) << what;
  EXPECT_EQ(image(1).sup, k.bounds[1]) << what;
  EXPECT_EQ(image(2).inf, k.bounds[2]) << what;
  EXPECT_EQ(image(2).sup, k.bounds[3]) << what;
}

// The default parameters give those images bit for bit: through a PeriodMap
// of its own, through one that mapped parameter boxes before (its solvers
// reused, the thin tapes recorded anew), through Map and through
// MapWithParameters.
TEST(PeriodMapDefault, GivesTheImagesOfBeforeBitForBit) {
  PeriodMap fresh(DefaultParameters());
  PeriodMap reused(ParameterBox(0.1, 1e-4, 1.0, 1e-4));
  QuietMap(&reused, BoxAround(0.5, 0.3, 1e-4));
  reused.SetParameters({INTERVAL(0.1), INTERVAL(1.0)});
  QuietMap(&reused, BoxAround(0.5, 0.3, 1e-4));
  reused.SetParameters(DefaultParameters());
  for (const RecordedImage& k : kImagesBefore) {
    const SearchingArea box = BoxAround(k.a, k.w, k.r);
    ExpectRecordedImage(QuietMap(&fresh, box), k, "fresh");
    ExpectRecordedImage(QuietMap(&reused, box), k, "reused");
    ExpectRecordedImage(RunMap(box).image, k, "Map");
    INTERVAL_VECTOR v(4);
    v(1) = box(1), v(2) = box(2), v(3) = DefaultParameters().damping, v(4) = DefaultParameters().forcing;
    testing::internal::CaptureStdout();
    const SearchingArea image = MapWithParameters(SearchingArea(v), 1, 0);
    testing::internal::GetCapturedStdout();
    ExpectRecordedImage(image, k, "MapWithParameters");
  }
}

// Thin parameters other than the default enter as tape constants: the image
// holds the trajectories of those parameters, not of the default ones.
TEST(PeriodMapParameters, ThinParametersEnterTheRightHandSide) {
  const PendulumParameters p{INTERVAL(0.103), INTERVAL(0.98)};
  PeriodMap map(p);
  for (const Centre& c : kCentres) {
    const SearchingArea box = BoxAround(c.a, c.w, 5e-5);
    const SearchingArea image = QuietMap(&map, box);
    ExpectHoldsEnds(image, ReferenceEnds(box, 2, p, 2, false), Where(c, 5e-5, p));
    const HpState other = HpAdvance(HpStart(0.0, c.a, c.w), 2.0);  // the default parameters
    EXPECT_FALSE(Encloses(image(1), other[1]) && Encloses(image(2), other[2])) << Where(c, 5e-5, p);
    EXPECT_EQ(map.Widening()[2], 0.0);
    EXPECT_EQ(map.Widening()[3], 0.0);
  }
}

// Widening: each input component's share of the image width against the
// change of the high-precision end state between the two ends of that
// component (the rest at the centre); the map is nearly linear on these
// boxes, so the two agree within a few per cent.
TEST(PeriodMapParameters, WideningMeasuresEachComponentsShare) {
  const Centre& c = kCentres[2];
  const double r = 2e-4, d = 2e-4;
  const PendulumParameters p = ParameterBox(0.1, d, 1.0, d);
  PeriodMap map(p);
  const SearchingArea box = BoxAround(c.a, c.w, r);
  ASSERT_EQ(Dimension(QuietMap(&map, box)), 2);
  const std::array<double, 4> w = map.Widening();
  const double lo[4] = {box(1).inf, box(2).inf, p.damping.inf, p.forcing.inf};
  const double hi[4] = {box(1).sup, box(2).sup, p.damping.sup, p.forcing.sup};
  const double mid[4] = {c.a, c.w, 0.1, 1.0};
  for (int k = 0; k < 4; ++k) {
    double a[4], b[4];
    for (int j = 0; j < 4; ++j) a[j] = b[j] = mid[j];
    a[k] = lo[k], b[k] = hi[k];
    const HpState ya = HpAdvance(HpStart(0.0, a[0], a[1]), 2.0, HpParametersAt(a[2], a[3]));
    const HpState yb = HpAdvance(HpStart(0.0, b[0], b[1]), 2.0, HpParametersAt(b[2], b[3]));
    const double change = std::max(std::fabs((yb[1] - ya[1]).ToDouble()), std::fabs((yb[2] - ya[2]).ToDouble()));
    EXPECT_NEAR(w[k], change, 0.05 * change) << "component " << k;
  }
}

SearchingArea FourBox(const SearchingArea& state, const PendulumParameters& p) {
  INTERVAL_VECTOR v(4);
  v(1) = state(1), v(2) = state(2), v(3) = p.damping, v(4) = p.forcing;
  return SearchingArea(v);
}

// A box the integration cannot carry through the period: no image, "Eroor"
// on the report stream, every widening infinite; the next box maps again.
TEST(PeriodMapParameters, ShortIntegrationGivesNoImage) {
  const PendulumParameters p = ParameterBox(0.1, 1e-3, 1.0, 1e-3);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const SearchingArea wide(INTERVAL(0.0, 6.28), INTERVAL(-2.0, 2.0));
  const SearchingArea none = MapWithParameters(FourBox(wide, p), 1, 0);
  const std::string out = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Dimension(none), 0);
  EXPECT_NE(out.find("Eroor"), std::string::npos);
  for (double w : LatestWidening()) EXPECT_EQ(w, INFINITY);
  testing::internal::CaptureStdout();
  const SearchingArea image = MapWithParameters(FourBox(BoxAround(0.5, 0.3, 1e-4), p), 1, 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Dimension(image), 2);
  EXPECT_LT(LatestWidening()[2], 1.0);
}

// Threads map parameter boxes at the same time, each on its own PeriodMap:
// the images and widenings are bit for bit those of one thread alone.
TEST(PeriodMapParameters, ConcurrentMapsMatchSequentialOnes) {
  struct Result {
    SearchingArea image;
    std::array<double, 4> widening;
  };
  const PendulumParameters boxes[] = {ParameterBox(0.1, 1e-4, 1.0, 1e-4), ParameterBox(0.1, 1e-3, 1.0, 0.0),
                                      {INTERVAL(0.1), INTERVAL(1.0)}, DefaultParameters()};
  auto run = [&boxes](int t) {
    std::ostringstream report, messages;  // this thread's streams
    FlowStreamRedirect quiet(report, messages);
    std::vector<Result> out;
    for (const Centre& c : kCentres) {
      const PendulumParameters& p = boxes[(t + out.size()) % 4];
      out.push_back({MapWithParameters(FourBox(BoxAround(c.a, c.w, 2e-4), p), 1, 0), LatestWidening()});
    }
    return out;
  };
  std::vector<std::vector<Result>> sequential, parallel(4);
  for (int t = 0; t < 4; ++t) sequential.push_back(run(t));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back([&, t] { parallel[t] = run(t); });
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < 4; ++t)
    for (size_t i = 0; i < sequential[t].size(); ++i) {
      const Result &a = sequential[t][i], &b = parallel[t][i];
      ASSERT_EQ(Dimension(a.image), 2) << t << " " << i;
      ASSERT_EQ(Dimension(b.image), 2) << t << " " << i;
      for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(a.image(k).inf, b.image(k).inf) << t << " " << i;
        EXPECT_EQ(a.image(k).sup, b.image(k).sup) << t << " " << i;
      }
      EXPECT_EQ(a.widening, b.widening) << t << " " << i;
    }
}

}  // namespace
