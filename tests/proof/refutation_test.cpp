// Refutations on real cells: the witness against high-precision reference
// trajectories, the cell's outcome and certificate, and never a refutation
// where a proof holds.
#include "proof/refutation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/cond_cons.h"
#include "catalogue/figures.h"
#include "catalogue/refutation_forms.h"
#include "catalogue/sure_conditions.h"
#include "catalogue/sure_violations.h"
#include "flow/flow_map.h"
#include "proof/cell_proof.h"
#include "proof/refutation_certificate.h"
#include "proof/witness_search.h"
#include "tests/flow/support/parameter_grid.h"
#include "tests/support/scratch_dir.h"

namespace {

PendulumParameters Box(double c_lo, double c_hi, double a_lo, double a_hi) {
  return PendulumParameters{INTERVAL(c_lo, c_hi), INTERVAL(a_lo, a_hi)};
}

// Cond23 fails clearly here: images of side BC of R land inside the strip.
const PendulumParameters kCond23Fails = Box(0.08, 0.080625, 0.99, 0.99125);

SearchingArea PointBox(const Real& x, const Real& v) {
  // The double nearest each coordinate, widened by far more than its error.
  const double px = x.ToDouble(), pv = v.ToDouble();
  return SearchingArea(INTERVAL(px - 1e-12, px + 1e-12), INTERVAL(pv - 1e-12, pv + 1e-12));
}

// Cond23 fails here too, but the image of a witness for the whole cell is too
// wide: the witness is verified on pieces of the cell.
const PendulumParameters kCond23FailsOnPieces = Box(0.104, 0.105, 0.985, 0.9875);

TEST(Refutation, TheWitnessIsConfirmedByReferenceTrajectories) {
  Init();
  for (const PendulumParameters& cell : {kCond23Fails, kCond23FailsOnPieces}) {
    SCOPED_TRACE("cell c from " + std::to_string(cell.damping.inf));
    const Refutation r = RefuteStatement("Cond23", cell, nullptr);
    ASSERT_TRUE(r.found);
    EXPECT_TRUE(SureCondition23(r.witness));
    EXPECT_LT(r.witness(1).sup - r.witness(1).inf, 1e-8) << "a thin witness";
    // States of the witness for parameters on a grid of the cell: every end
    // state lies in the image and violates the Consequence.
    const std::vector<ReferenceEnd> ends = ReferenceEnds(r.witness, 2, cell, 3, true);
    ASSERT_EQ(ends.size(), 40u);
    for (const ReferenceEnd& e : ends) {
      SCOPED_TRACE("c = " + std::to_string(e.damping) + ", A = " + std::to_string(e.forcing));
      EXPECT_TRUE(Encloses(r.image(1), e.end[1]) && Encloses(r.image(2), e.end[2]));
      const SearchingArea end = PointBox(e.end[1], e.end[2]);
      EXPECT_TRUE(SureViolation23(end));
      EXPECT_FALSE(PendulumConsequence23(end));
    }
  }
}

TEST(Refutation, ParameterHalvesTileTheBox) {
  const PendulumParameters p = Box(0.104, 0.105, 0.985, 0.9875);
  for (const bool damping : {true, false}) {
    PendulumParameters lower, upper;
    HalveParameters(p, damping, lower, upper);
    const INTERVAL& whole = damping ? p.damping : p.forcing;
    const INTERVAL& lo = damping ? lower.damping : lower.forcing;
    const INTERVAL& hi = damping ? upper.damping : upper.forcing;
    EXPECT_EQ(lo.inf, whole.inf);
    EXPECT_EQ(lo.sup, hi.inf);
    EXPECT_EQ(hi.sup, whole.sup);
    EXPECT_LT(lo.inf, lo.sup);
    EXPECT_LT(hi.inf, hi.sup);
    const INTERVAL& other = damping ? p.forcing : p.damping;
    for (const PendulumParameters& half : {lower, upper}) {
      const INTERVAL& o = damping ? half.forcing : half.damping;
      EXPECT_TRUE(o.inf == other.inf && o.sup == other.sup) << "the other parameter is not cut";
    }
  }
}

// The box where a proof stopped lies near the Condition's side, not on it: the
// search starts from its nearest point on the side too.
TEST(Refutation, TheSearchStartsOnTheSideNearTheHint) {
  const RefutationForms* forms = RefutationFormsOf("Cond23");
  const double u = 0.3137;  // between the sampled points of side BC of R
  const double x = Mid(R.Bx) + u * (Mid(R.Cx) - Mid(R.Bx)), v = Mid(R.By) + u * (Mid(R.Cy) - Mid(R.By));
  const SearchingArea hint(INTERVAL(x + 1e-4), INTERVAL(v + 1e-4));
  bool near = false;
  for (const WitnessCandidate& c :
       WitnessCandidates(*forms, Mid(kCond23Fails.damping), Mid(kCond23Fails.forcing), 100000, &hint)) {
    near = near || std::hypot(c.angle - x, c.velocity - v) < 2e-4;
  }
  EXPECT_TRUE(near);
}

TEST(Refutation, StatementThreeAndUnknownNamesAreNeverRefuted) {
  Init();
  for (const char* name : {"Cond31", "Cond32", "Cond33", "Cond5"}) {
    EXPECT_FALSE(RefuteStatement(name, kCond23Fails, nullptr).found) << name;
    EXPECT_FALSE(VerifyWitness(name, WitnessBox(2.6, 0.0), kCond23Fails).found) << name;
  }
}

// A witness verified for the cell is rejected when any part of it is changed
// so that it no longer holds: off the side, or onto a state whose image keeps
// the Consequence.
TEST(Refutation, VerifyRejectsAWitnessThatDoesNotHold) {
  Init();
  const Refutation r = RefuteStatement("Cond23", kCond23Fails, nullptr);
  ASSERT_TRUE(r.found);
  EXPECT_TRUE(VerifyWitness("Cond23", r.witness, kCond23Fails).found);
  const SearchingArea off_side(r.witness(1) + 1e-6, r.witness(2));
  EXPECT_FALSE(SureCondition23(off_side));
  EXPECT_FALSE(VerifyWitness("Cond23", off_side, kCond23Fails).found);
  EXPECT_FALSE(VerifyWitness("Cond22", r.witness, kCond23Fails).found) << "not on side BC of M";
  // At the default parameters every statement is proved: no witness holds.
  EXPECT_FALSE(VerifyWitness("Cond23", r.witness, DefaultParameters()).found);
}

class RefutedCellTest : public ScratchDirTest {};

TEST_F(RefutedCellTest, TheCellNamesTheStatementAndWritesItsCertificate) {
  std::filesystem::create_directory("cell");
  CellRequest request;
  request.parameters = kCond23Fails;
  request.only = {"Cond22", "Cond23"};
  request.result_dir = "cell";
  const CellOutcome cell = ProveCell(request);
  EXPECT_FALSE(cell.proved());
  EXPECT_EQ(cell.first_failed, "Cond23");
  ASSERT_EQ(cell.refuted, "Cond23");
  ASSERT_EQ(cell.statements.size(), 2u);
  EXPECT_EQ(cell.statements[1].verdict, StatementVerdict::kFailed) << "a refuted statement still failed";
  EXPECT_EQ(cell.statements[1].refutation, RefutationResult::kRefuted);
  EXPECT_TRUE(VerifyWitness("Cond23", cell.witness, kCond23Fails).found);
  EXPECT_EQ(ReadFile("cell/Cond23.refutation"), RefutationCertificateText("Cond23", kCond23Fails, cell.witness));
  EXPECT_FALSE(std::filesystem::exists("cell/Cond22.refutation"));

  request.refute = false;
  const CellOutcome plain = ProveCell(request);
  EXPECT_EQ(plain.refuted, "");
  EXPECT_EQ(plain.statements[1].refutation, RefutationResult::kNotTried);
  EXPECT_FALSE(std::filesystem::exists("cell/Cond23.refutation")) << "an earlier run's refutation is removed";
}

// Cells across the edges of the regions where Cond23 and Cond22 hold: a cell
// is proved or refuted or neither, never both; a refuted cell's witness holds
// for its halves and neither half is proved; on the quarters of a proved cell
// no witness is found, nor does any state on the Condition's side verify.
struct EdgeCase {
  const char* statement;
  double c_lo, a_lo;
  const Parallelogram* quad;  // the side of the Condition: BC of quad, or AD
  bool side_ad;
};

const EdgeCase kEdgeCases[] = {
    {"Cond23", 0.0850, 0.99, &R, false},  {"Cond23", 0.08625, 0.99, &R, false}, {"Cond23", 0.0875, 0.99, &R, false},
    {"Cond23", 0.08875, 0.99, &R, false}, {"Cond22", 0.0975, 0.97, &M, false},  {"Cond22", 0.09875, 0.97, &M, false},
    {"Cond22", 0.1, 0.97, &M, false},     {"Cond22", 0.10125, 0.97, &M, false}, {"Cond12", 0.08, 1.02, &M, true},
    {"Cond12", 0.08125, 1.02, &M, true},  {"Cond12", 0.0825, 1.02, &M, true},   {"Cond12", 0.08375, 1.02, &M, true},
};

constexpr double kCellDamping = 0.000625, kCellForcing = 0.00125;

std::vector<PendulumParameters> Parts(const PendulumParameters& p, int n) {
  std::vector<PendulumParameters> parts;
  const double c = Mid(p.damping), a = Mid(p.forcing);
  if (n == 2) return {Box(p.damping.inf, c, p.forcing.inf, p.forcing.sup), Box(c, p.damping.sup, p.forcing.inf, p.forcing.sup)};
  for (const double c0 : {p.damping.inf, c})
    for (const double a0 : {p.forcing.inf, a})
      parts.push_back(Box(c0, c0 == c ? p.damping.sup : c, a0, a0 == a ? p.forcing.sup : a));
  return parts;
}

class EdgeCellTest : public ScratchDirTest {};

TEST_F(EdgeCellTest, ProvedIsNeverRefuted) {
  std::filesystem::create_directory("cell");
  Init();
  int proved = 0, refuted = 0;
  for (const EdgeCase& e : kEdgeCases) {
    const PendulumParameters cell = Box(e.c_lo, e.c_lo + kCellDamping, e.a_lo, e.a_lo + kCellForcing);
    SCOPED_TRACE(std::string(e.statement) + " at c from " + std::to_string(e.c_lo));
    CellRequest request;
    request.parameters = cell;
    request.only = {e.statement};
    request.result_dir = "cell";
    const CellOutcome outcome = ProveCell(request);
    EXPECT_FALSE(outcome.proved() && !outcome.refuted.empty());
    if (outcome.proved()) {
      ++proved;
      for (const PendulumParameters& part : Parts(cell, 4)) {
        EXPECT_FALSE(RefuteStatement(e.statement, part, nullptr).found);
        for (int i = 1; i < 20; ++i) {
          const double u = i / 20.0;
          const Parallelogram& q = *e.quad;
          const double ex = Mid(e.side_ad ? q.Ax : q.Bx), ey = Mid(e.side_ad ? q.Ay : q.By);
          const double fx = Mid(e.side_ad ? q.Dx : q.Cx), fy = Mid(e.side_ad ? q.Dy : q.Cy);
          const double x = ex + u * (fx - ex), v = ey + u * (fy - ey);
          EXPECT_FALSE(VerifyWitness(e.statement, WitnessBox(x, v), part).found) << "state " << i;
        }
      }
    }
    if (!outcome.refuted.empty()) {
      ++refuted;
      for (const PendulumParameters& half : Parts(cell, 2)) {
        EXPECT_TRUE(VerifyWitness(e.statement, outcome.witness, half).found);
        request.parameters = half;
        request.refute = false;
        EXPECT_FALSE(ProveCell(request).proved());
      }
    }
  }
  EXPECT_GT(proved, 0) << "the cases must hold proved cells";
  EXPECT_GT(refuted, 0) << "the cases must hold refuted cells";
}

}  // namespace
