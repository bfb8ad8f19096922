// Statements with the real time map, Conditions and Consequences: several
// workers deliver every examined box (image, verdict, stack size, the map's
// report and messages) exactly as the one-thread bisection does.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/cond_cons.h"
#include "flow/flow_map.h"
#include "tests/proof/examined_log.h"

namespace {

struct RealCase {
  const char* name;
  StatementPredicates predicates;
  double eps;  // the smallness threshold for the run
  BisectionResult expected;
};

class ParallelStatementTest : public testing::TestWithParam<RealCase> {
 protected:
  static void SetUpTestSuite() { Init(); }
  void SetUp() override { saved_eps_ = SearchingAreaEps; }
  void TearDown() override { SearchingAreaEps = saved_eps_; }

 private:
  double saved_eps_ = 0.0;
};

TEST_P(ParallelStatementTest, SameBoxesAsOneThread) {
  const RealCase& c = GetParam();
  SearchingAreaEps = c.eps;
  const BisectionRun reference = RunBisection(Map, PendulumStartingArea(), c.predicates, 1);
  ASSERT_EQ(reference.result, c.expected);
  const BisectionRun run = RunBisection(Map, PendulumStartingArea(), c.predicates, 4);
  EXPECT_EQ(run.result, c.expected);
  ASSERT_EQ(run.lines.size(), reference.lines.size());
  for (std::size_t i = 0; i < run.lines.size(); ++i) ASSERT_EQ(run.lines[i], reference.lines[i]) << "box " << i;
}

// Cond4's Consequence reads the step records of the integration behind its
// image, which must be the same worker's. With the threshold raised, Cond12
// fails at its first open box narrower than 0.2.
INSTANTIATE_TEST_SUITE_P(
    Statements, ParallelStatementTest,
    testing::Values(RealCase{"Cond11", {PendulumCondition11, PendulumConsequence11}, 1e-5, BisectionResult::kProved},
                    RealCase{"Cond13", {PendulumCondition13, PendulumConsequence13}, 1e-5, BisectionResult::kProved},
                    RealCase{"Cond4", {PendulumCondition4, PendulumConsequence4}, 1e-5, BisectionResult::kProved},
                    RealCase{"Cond12Failing", {PendulumCondition12, PendulumConsequence12}, 0.2,
                             BisectionResult::kFailed}),
    [](const testing::TestParamInfo<RealCase>& info) { return std::string(info.param.name); });

}  // namespace
