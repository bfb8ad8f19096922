// End to end with the checker's own validated flow map: certificates made by
// a bisection in the prover's manner are verified by the pendulum_check
// program, and damaged or false ones are rejected.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>

#include "certificate_builder.h"
#include "check/consequences.h"
#include "check/leaf_check.h"
#include "check/parameter_option.h"
#include "check/real_period_map.h"
#include "tests/support/scratch_dir.h"

namespace check {
namespace {

// Settles a box by its Condition or by its real image, else cuts it.
check_test::Built RealCertificate(Statement s) {
  return check_test::BuildCertificate(NameOf(s), [s](const DoubleBox& b, int depth) -> std::optional<Claim> {
    if (!ConditionMayHold(s, ExactBoxOf(b.x_lo, b.x_hi, b.y_lo, b.y_hi))) return Claim::Condition;
    const MapImage m = RealPeriodMap({b.x_lo, b.x_hi}, {b.y_lo, b.y_hi}, DefaultParameters(), s == Statement::Cond4);
    const ExactBox image = ExactBoxOf(m.angle.lo, m.angle.hi, m.velocity.lo, m.velocity.hi);
    if (depth >= 24 || (m.ok && ConsequenceHolds(s, image, m.steps).holds)) return Claim::Consequence;
    return std::nullopt;
  });
}

// The same for a parameter box: the damping and the forcing are cut once at
// the top, then the state only.
check_test::Built RealCertificate2(Statement s, const ParameterBox& p) {
  return check_test::BuildCertificate2(
      NameOf(s), p, [s](const check_test::Box4& node, int depth) -> check_test::Decision {
        const DoubleBox& b = node.state;
        if (depth < 2) return {std::nullopt, 3 + depth};
        if (!ConditionMayHold(s, ExactBoxOf(b.x_lo, b.x_hi, b.y_lo, b.y_hi))) return {Claim::Condition, 0};
        const MapImage m = RealPeriodMap({b.x_lo, b.x_hi}, {b.y_lo, b.y_hi}, node.parameters, s == Statement::Cond4);
        const ExactBox image = ExactBoxOf(m.angle.lo, m.angle.hi, m.velocity.lo, m.velocity.hi);
        if (depth >= 24 || (m.ok && ConsequenceHolds(s, image, m.steps).holds)) return {Claim::Consequence, 0};
        return {std::nullopt, b.x_hi - b.x_lo >= b.y_hi - b.y_lo ? 1 : 2};
      });
}

// Cond11 for c in [0.09995, 0.10005], A in [0.99995, 1.00005] (as the options enclose them).
ParameterBox NarrowBox() {
  ParameterBox p;
  std::string why;
  EXPECT_TRUE(ParseParameterOption("--damping", "0.09995:0.10005", &p.damping, &why));
  EXPECT_TRUE(ParseParameterOption("--forcing", "0.99995:1.00005", &p.forcing, &why));
  return p;
}

// A leaf whose Consequence holds for c = 1/10, A = 1 fails for a wide
// parameter box: the real map's image depends on the leaf's parameters.
TEST(RealFlow, ImageOfALeafDependsOnItsParameterBox) {
  const Leaf point{1, DoubleBox{0x1.4cd70a3d70a3fp+1, 0x1.4e68f5c28f5c4p+1, 0x0p+0, 0x1p-7}, Claim::Consequence};
  ASSERT_TRUE(VerifyLeaf(Statement::Cond12, point, RealPeriodMap, LeafSettings{0}).ok);
  Leaf wide = point;
  wide.parameters = ParameterBox{Bounds{0.099, 0.101}, Bounds{0.99, 1.01}};
  const LeafOutcome o = VerifyLeaf(Statement::Cond12, wide, RealPeriodMap, LeafSettings{0});
  EXPECT_FALSE(o.ok);
  // Split further, it is settled.
  const LeafOutcome split = VerifyLeaf(Statement::Cond12, wide, RealPeriodMap, LeafSettings{12});
  EXPECT_TRUE(split.ok) << split.why;
  EXPECT_GT(split.extra_pieces, 0);
  // On a small state box the damping widens the image most, and it has no
  // share for a point parameter: the splitting then halves the damping.
  const Bounds angle{2.6, 2.6001}, velocity{0.001, 0.0011};
  const MapImage m = RealPeriodMap(angle, velocity, wide.parameters, false);
  ASSERT_TRUE(m.ok && m.has_shares);
  EXPECT_GT(m.shares[2], 3 * std::max(m.shares[0], m.shares[1]));
  EXPECT_GT(m.shares[3], 0.0);
  const MapImage at_point = RealPeriodMap(angle, velocity, DefaultParameters(), false);
  ASSERT_TRUE(at_point.ok && at_point.has_shares);
  EXPECT_EQ(at_point.shares[2], 0.0);
  EXPECT_EQ(at_point.shares[3], 0.0);
}

TEST(RealFlow, Cond4LeafNeedsItsTrajectory) {
  // A box at the right end of R whose image reaches a moved copy of R: only
  // the trajectory enclosures settle it.
  const Leaf leaf{1, DoubleBox{0x1.1775c28f5c29p+2, 0x1.1a9999999999ap+2, 0x1.3p+0, 0x1.38p+0}, Claim::Consequence};
  const MapImage m = RealPeriodMap({leaf.box.x_lo, leaf.box.x_hi}, {leaf.box.y_lo, leaf.box.y_hi}, DefaultParameters(), true);
  ASSERT_TRUE(m.ok) << m.why;
  const ExactBox image = ExactBoxOf(m.angle.lo, m.angle.hi, m.velocity.lo, m.velocity.hi);
  EXPECT_FALSE(ConsequenceHolds(Statement::Cond4, image, {}).holds);
  EXPECT_TRUE(ConsequenceHolds(Statement::Cond4, image, m.steps).holds);
  EXPECT_TRUE(VerifyLeaf(Statement::Cond4, leaf, RealPeriodMap, LeafSettings{0}).ok);
}

// A leaf of the real Cond12 and Cond32 proofs near the top of M. Its image
// is a thin sliver whose box, moved by one turn, reaches above the line
// through P and V at its upper left corner; the polygon where the box meets
// the flow map's zonotope lies below that line. With the box alone the
// checker had to halve this leaf; with the polygon it settles it whole.
TEST(RealFlow, ThinImageIsSettledWithoutSplitting) {
  const Leaf leaf{1, DoubleBox{0x1.4cd70a3d70a3fp+1, 0x1.4e68f5c28f5c4p+1, 0x0p+0, 0x1p-7}, Claim::Consequence};
  const PeriodMapFunction box_only = [](Bounds a, Bounds v, const ParameterBox& p, bool steps) {
    MapImage m = RealPeriodMap(a, v, p, steps);
    m.has_zonotope = false;
    return m;
  };
  for (Statement s : {Statement::Cond12, Statement::Cond32}) {
    SCOPED_TRACE(NameOf(s));
    const LeafOutcome before = VerifyLeaf(s, leaf, box_only, LeafSettings{0});
    EXPECT_FALSE(before.ok);
    EXPECT_NE(before.why.find(s == Statement::Cond12 ? "below the line P-V" : "the segment V-P"), std::string::npos)
        << before.why;
    EXPECT_TRUE(VerifyLeaf(s, leaf, box_only, LeafSettings{1}).ok);
    const LeafOutcome after = VerifyLeaf(s, leaf, RealPeriodMap, LeafSettings{0});
    EXPECT_TRUE(after.ok) << after.why;
    EXPECT_EQ(after.extra_pieces, 0);
  }
}

// A leaf is settled on the image of a node above it restricted to it, without
// being mapped itself, when that restriction is narrow enough; otherwise (the
// ancestor far too wide) it is mapped itself, as without an ancestor.
TEST(RealFlow, LeavesAreSettledOnTheirAncestorsRestrictedImage) {
  const ParameterBox p = DefaultParameters();
  const Leaf leaf{1, DoubleBox{0x1.4cd70a3d70a3fp+1, 0x1.4e68f5c28f5c4p+1, 0x1p-8, 0x1p-7}, Claim::Consequence, p};
  std::atomic<int> calls{0};
  const PeriodMapFunction counted = [&calls](Bounds a, Bounds v, const ParameterBox& q, bool steps) {
    ++calls;
    return RealPeriodMap(a, v, q, steps);
  };
  struct Case {
    const char* name;
    DoubleBox ancestor;
    bool on_ancestor;
  };
  const Case cases[] = {
      {"the leaf with its upper neighbour", DoubleBox{leaf.box.x_lo, leaf.box.x_hi, 0x0p+0, 0x1p-7}, true},
      {"a node far too wide", DoubleBox{2.0, 3.0, -0.5, 0.5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MapImage ancestor =
        RealPeriodMap({c.ancestor.x_lo, c.ancestor.x_hi}, {c.ancestor.y_lo, c.ancestor.y_hi}, p, false);
    calls = 0;
    const LeafOutcome o = VerifyLeaf(Statement::Cond12, leaf, counted, LeafSettings{4}, &ancestor);
    EXPECT_TRUE(o.ok) << o.why;
    EXPECT_FALSE(o.condition_missed);
    EXPECT_EQ(o.on_ancestor, c.on_ancestor);
    EXPECT_EQ(calls.load() == 0, c.on_ancestor);
  }
}

class CheckProgram : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    std::filesystem::create_directory("Result");
  }
  int Run(const std::string& options = "") {
    const std::string command =
        std::string(PENDULUM_CHECK_EXE) + " --jobs 2 " + options + " Result > report.txt 2>&1";
    const int status = std::system(command.c_str());
    report_ = ReadFile("report.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string report_;
};

TEST_F(CheckProgram, VerifiesRealProofsAndRejectsDamagedOnes) {
  const check_test::Built cond11 = RealCertificate(Statement::Cond11);
  const check_test::Built cond21 = RealCertificate(Statement::Cond21);
  Write("Result/Cond11.cert", cond11.text);
  Write("Result/Cond21.cert", cond21.text);
  EXPECT_EQ(Run(), 0) << report_;
  EXPECT_NE(report_.find("Cond11: verified"), std::string::npos) << report_;
  EXPECT_NE(report_.find("Cond21: verified"), std::string::npos) << report_;

  // A consequence leaf relabelled as outside the Condition.
  std::vector<std::string> lines = check_test::Lines(cond11.text);
  for (std::string& line : lines) {
    if (line == "leaf consequence") {
      line = "leaf condition";
      break;
    }
  }
  Write("Result/Cond11.cert", check_test::Join(lines));
  EXPECT_EQ(Run(), 1) << report_;
  EXPECT_NE(report_.find("Cond11: rejected"), std::string::npos) << report_;
}

// A proof for a parameter box, made with the checker's own numerics: verified
// for that box, rejected when its parameters line is widened afterwards, and
// a version 1 proof is rejected for the box.
TEST_F(CheckProgram, VerifiesAVersion2ProofForItsParameterBox) {
  const check_test::Built cond11 = RealCertificate2(Statement::Cond11, NarrowBox());
  Write("Result/Cond11.cert", cond11.text);
  const std::string box = "--damping 0.09995:0.10005 --forcing 0.99995:1.00005";
  EXPECT_EQ(Run(box), 0) << report_;
  EXPECT_NE(report_.find("Cond11: verified for c in [0.09995, 0.10005], A in [0.99995, 1.00005]"),
            std::string::npos)
      << report_;

  std::vector<std::string> lines = check_test::Lines(cond11.text);
  ASSERT_EQ(lines[2].rfind("parameters ", 0), 0u);
  const ParameterBox p = NarrowBox();
  lines[2] = "parameters " + check_test::Hex(p.damping.lo) + " " + check_test::Hex(0.1001) + " " +
             check_test::Hex(p.forcing.lo) + " " + check_test::Hex(p.forcing.hi);
  Write("Result/Cond11.cert", check_test::Join(lines));
  EXPECT_EQ(Run(box), 3) << report_;
  EXPECT_NE(report_.find("Cond11: not checked, a certificate for another box than the one asked for"),
            std::string::npos)
      << report_;

  Write("Result/Cond11.cert", RealCertificate(Statement::Cond11).text);
  EXPECT_EQ(Run(box), 3) << report_;
  EXPECT_NE(report_.find("it holds c = 1/10, A = 1 (a version 1 certificate)"), std::string::npos) << report_;
}

TEST_F(CheckProgram, RejectsAFalseClaimOnTheWholeBox) {
  // The root settled at once: the real image of the starting box is far too
  // wide, and two more levels of splitting do not help.
  Write("Result/Cond12.cert", check_test::Header("Cond12") + "leaf consequence\nend 1\n");
  EXPECT_EQ(Run("--split-depth 2"), 1) << report_;
  EXPECT_NE(report_.find("Cond12: rejected at line 4"), std::string::npos) << report_;
}

}  // namespace
}  // namespace check
