// What the solver and Map write: the integration report, "Eroor", the step
// listing and the phase-portrait file of the display mode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <regex>
#include <sstream>

#include "flow/solution.h"
#include "flow/solver_setup.h"
#include "tests/flow/support/hp_pendulum.h"
#include "tests/flow/support/map_harness.h"
#include "tests/support/scratch_dir.h"

namespace {

// Runs the body in a fresh temporary working directory.
class InTempDir : public ScratchDirTest {
 protected:
  static bool Exists(const char* f) { return std::ifstream(f).good(); }
};

std::string Sci(double v) {
  std::ostringstream s;
  s << std::scientific << std::setprecision(2) << v;
  return s.str();
}

TEST_F(InTempDir, ReportIsByteExactAndTheOnlyOutputWithoutDisplay) {
  std::cout << std::fixed << std::setprecision(5);  // a caller's format, restored after the call
  const MapRun run = RunMap(BoxAround(0.5, 0.3, 1e-4));
  ASSERT_EQ(Dimension(run.image), 2);
  double global = 0.0;
  for (int i = 1; i <= 3; ++i) global = std::max(global, Diam(Solutions.back().TightEncl(i)));
  const std::string expected_head = "\n *** Integrated from [0.00e+00,0.00e+00] to [2.00e+00,2.00e+00]\n" +
                                    std::string(" *** Global Error    ") + Sci(global) + "\n";
  const std::string expected_tail = " *** Accepted Steps  " + std::to_string(Solutions.size()) +
                                    "\n *** Rejected Steps  " + std::to_string(Solver->GetStats().RejectedSteps) +
                                    "\n";
  ASSERT_GE(run.out.size(), expected_head.size() + expected_tail.size());
  EXPECT_EQ(run.out.substr(0, expected_head.size()), expected_head);
  EXPECT_EQ(run.out.substr(run.out.size() - expected_tail.size()), expected_tail);
  const std::string middle =
      run.out.substr(expected_head.size(), run.out.size() - expected_head.size() - expected_tail.size());
  EXPECT_TRUE(std::regex_match(middle, std::regex(R"( \*\*\* User Time       \d\.\d\de[-+]\d\d\(sec\) \n)")))
      << "[" << middle << "]";
  EXPECT_TRUE(run.err.empty()) << run.err;
  EXPECT_FALSE(Exists("Pendulum.eps"));
  std::ostringstream probe;
  probe.copyfmt(std::cout);
  EXPECT_EQ(std::cout.precision(), 5);
  EXPECT_TRUE(std::cout.flags() & std::ios_base::fixed);
  std::cout << std::defaultfloat << std::setprecision(6);
}

TEST_F(InTempDir, DisplayListsTheStepsAndWritesThePhasePortrait) {
  const MapRun run = RunMap(BoxAround(3.0, 1.0, 1e-3), 1, 1);
  ASSERT_EQ(Dimension(run.image), 2);
  EXPECT_NE(run.out.find(" step 1: t = "), std::string::npos);
  EXPECT_NE(run.out.find(" *** Integrated from "), std::string::npos);
  ASSERT_TRUE(Exists("Pendulum.eps"));
  std::ifstream eps("Pendulum.eps");
  std::string first, text;
  std::getline(eps, first);
  EXPECT_EQ(first, "%!PS-Adobe-3.0 EPSF-3.0");
  std::stringstream rest;
  rest << eps.rdbuf();
  text = rest.str();
  EXPECT_NE(text.find("%%BoundingBox: "), std::string::npos);
  // One enclosure rectangle per step and the trajectory line.
  size_t rects = 0;
  for (size_t p = text.find("rectfill"); p != std::string::npos; p = text.find("rectfill", p + 1)) ++rects;
  EXPECT_EQ(rects, Solutions.size());
  EXPECT_NE(text.find("lineto"), std::string::npos);
  EXPECT_NE(text.find("%%EOF"), std::string::npos);
  // The display flags stay on the solver; a later call with display 0 is quiet again.
  const MapRun quiet = RunMap(BoxAround(3.0, 1.0, 1e-3));
  EXPECT_EQ(quiet.out.find(" step 1"), std::string::npos);
}

// Backward integration cannot pass the end-time test of Map: "Eroor" and no image.
TEST(MapFailure, StoppingShortOfTwoGivesEroorAndNoImage) {
  const MapRun run = RunMap(BoxAround(1.0, 0.5, 1e-3), 2, 0);
  EXPECT_EQ(Dimension(run.image), 0);
  EXPECT_NE(run.out.find(" to [-2.00e+00,-2.00e+00]\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.substr(run.out.size() - 6), "Eroor\n");
}

// Integrating the image backward over one period returns over the start box
// (the forcing has period 2 in scaled time, so phase 0 serves for both ends).
TEST(MapFailure, BackwardIntegrationOfTheImageCoversTheStartBox) {
  const SearchingArea box = BoxAround(4.5, -1.5, 1e-4);
  const MapRun fwd = RunMap(box);
  ASSERT_EQ(Dimension(fwd.image), 2);
  SetY(fwd.image(1), fwd.image(2));
  ODE->LoadProblemParam(2);
  Solutions.clear();
  testing::internal::CaptureStdout();
  Solver->IntegrateTo(ODE->GetTend(), false);
  testing::internal::GetCapturedStdout();
  const INTERVAL_VECTOR back = ODE->GetSolution()->GetTightEncl();
  EXPECT_EQ(ODE->GetSolution()->GetTcur().inf, -2.0);
  EXPECT_TRUE(Subset(box(1), back(2))) << back;
  EXPECT_TRUE(Subset(box(2), back(3))) << back;
  EXPECT_LT(Diam(back(2)), 100 * Diam(box(1)));
}

}  // namespace
