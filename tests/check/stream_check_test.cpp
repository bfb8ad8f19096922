// The verification as a stream: batches of leaves through a pipeline, and the
// " mapped" hints of version 3 that choose the images to make. Neither the
// batch size nor the hints may change a verdict or the first line rejected.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "certificate_builder.h"
#include "check/bisection_tree.h"
#include "check/certificate_check.h"
#include "check/conditions.h"

namespace check {
namespace {

using check_test::Join;
using check_test::Lines;

constexpr double kCx = -0.45, kCy = -2.95;  // Cond12 holds on widening images around this point

bool Inside(const InputBox& part, const InputBox& whole) {
  const auto in = [](Bounds a, Bounds b) { return b.lo <= a.lo && a.hi <= b.hi; };
  return in(part.angle, whole.angle) && in(part.velocity, whole.velocity) &&
         in(part.parameters.damping, whole.parameters.damping) && in(part.parameters.forcing, whole.parameters.forcing);
}

// Widening images (tight on small boxes), except that a box holding the bad
// point has an image on which Cond12 fails; every image can be restricted to
// a part of its box, which must lie inside it (else `outside` counts it).
struct StandInFlow {
  double bad_x = 1e9, bad_y = 1e9;
  std::shared_ptr<std::atomic<int>> outside = std::make_shared<std::atomic<int>>(0);

  MapImage Image(const InputBox& b) const {
    MapImage m;
    m.ok = true;
    if (b.angle.lo <= bad_x && bad_x <= b.angle.hi && b.velocity.lo <= bad_y && bad_y <= b.velocity.hi) {
      m.angle = Bounds{1.5, 1.51};
      m.velocity = Bounds{-0.8, -0.79};
      return m;
    }
    const double r = 0.05 + 0.5 * std::fmax(b.angle.hi - b.angle.lo, b.velocity.hi - b.velocity.lo);
    m.angle = Bounds{kCx - r, kCx + r};
    m.velocity = Bounds{kCy - r, kCy + r};
    return m;
  }
  PeriodMapFunction Map() const {
    const StandInFlow self = *this;
    return [self](Bounds a, Bounds v, const ParameterBox& p, bool) {
      const InputBox mapped{a, v, p};
      MapImage m = self.Image(mapped);
      m.restricted = [self, mapped](const InputBox& part, MapImage* out) {
        if (!Inside(part, mapped)) {
          ++*self.outside;
          return false;
        }
        *out = self.Image(part);
        return true;
      };
      return m;
    };
  }
};

CertificateOutcome Check(const std::string& text, const PeriodMapFunction& map, size_t batch, bool hints = true) {
  CheckSettings settings;
  settings.leaf.max_split_depth = 0;
  settings.batch_leaves = batch;
  settings.use_hints = hints;
  return CheckCertificate(text, map, settings);
}

const ParameterBox kBox{Bounds{0.0999, 0.1001}, Bounds{1.0, 1.0}};

bool ConditionMayHoldOn(const DoubleBox& s) {
  return ConditionMayHold(Statement::Cond12, ExactBoxOf(s.x_lo, s.x_hi, s.y_lo, s.y_hi));
}

// Where a version 3 proof of Cond12 carries " mapped": on nodes at the depths `mapped_at` accepts.
check_test::Built Proof3(const std::function<bool(int depth, bool leaf)>& mapped_at) {
  return check_test::BuildCertificate3("Cond12", kBox, [&](const check_test::Box4& b, int depth) -> check_test::Decision {
    const DoubleBox& s = b.state;
    if (!ConditionMayHoldOn(s)) return {Claim::Condition, 0};
    if (depth >= 14) return {Claim::Consequence, 0, mapped_at(depth, true), depth % 2 == 0};
    return {std::nullopt, s.x_hi - s.x_lo >= s.y_hi - s.y_lo ? 1 : 2, mapped_at(depth, false)};
  });
}

// The lines (0-based) of the leaves that claim the Consequence on a box the Condition may meet.
std::vector<size_t> ImageLeafLines(const std::string& text) {
  const ReadResult r = ReadCertificate(text);
  EXPECT_TRUE(r.ok) << r.error;
  std::vector<size_t> lines;
  for (const Leaf& l : WalkTree(r.certificate).leaves) {
    if (l.claim == Claim::Consequence && ConditionMayHoldOn(l.box)) lines.push_back(static_cast<size_t>(l.line - 1));
  }
  return lines;
}

const size_t kBatchSizes[] = {1, 2, 7, 64, 100000};

TEST(StreamCheck, TheBatchSizeChangesNeitherCountsNorTheFirstRejection) {
  const check_test::Built valid = check_test::ProverLikeCertificate(Statement::Cond12, 14);
  const StandInFlow flow;
  const CertificateOutcome whole = Check(valid.text, flow.Map(), 100000);
  ASSERT_EQ(whole.outcome, Outcome::Verified) << whole.line << ": " << whole.why;
  const std::vector<size_t> image_leaves = ImageLeafLines(valid.text);
  ASSERT_GT(image_leaves.size(), 10u);
  // A leaf claimed outside the Condition where it may hold: the first, one in
  // the middle, the last; and two at once, of which the earlier is reported.
  const std::vector<std::vector<size_t>> damaged = {{image_leaves.front()},
                                                    {image_leaves[image_leaves.size() / 2]},
                                                    {image_leaves.back()},
                                                    {image_leaves[3], image_leaves.back()}};
  for (size_t batch : kBatchSizes) {
    SCOPED_TRACE("batch of " + std::to_string(batch) + " leaves");
    const CertificateOutcome o = Check(valid.text, flow.Map(), batch);
    ASSERT_EQ(o.outcome, Outcome::Verified) << o.line << ": " << o.why;
    EXPECT_EQ(o.leaves, whole.leaves);
    EXPECT_EQ(o.by_condition, whole.by_condition);
    EXPECT_EQ(o.by_consequence, whole.by_consequence);
    for (const std::vector<size_t>& at : damaged) {
      std::vector<std::string> lines = Lines(valid.text);
      for (size_t i : at) lines[i] = "leaf condition";
      const CertificateOutcome bad = Check(Join(lines), flow.Map(), batch);
      EXPECT_EQ(bad.outcome, Outcome::Rejected);
      EXPECT_EQ(bad.line, static_cast<int>(at.front()) + 1);
    }
  }
  EXPECT_EQ(*flow.outside, 0);
}

// The hints choose where to map, never what holds: wherever they stand, a
// valid proof is verified and a false claim is rejected at its line, and no
// leaf is judged on the image of a box it does not lie in.
TEST(StreamCheck, HintsAnywhereCostTimeNotSoundness) {
  struct Layout {
    const char* what;
    std::function<bool(int, bool)> mapped_at;
  };
  const Layout layouts[] = {
      {"no hints", [](int, bool) { return false; }},
      {"the root only", [](int depth, bool) { return depth == 0; }},
      {"every cut", [](int, bool leaf) { return !leaf; }},
      {"every node", [](int, bool) { return true; }},
      {"every third level", [](int depth, bool) { return depth % 3 == 1; }},
  };
  long long maps_without_hints = -1, maps_root_only = -1;
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.what);
    const check_test::Built proof = Proof3(layout.mapped_at);
    const std::vector<size_t> image_leaves = ImageLeafLines(proof.text);
    ASSERT_GT(image_leaves.size(), 10u);
    StandInFlow flow;
    for (size_t batch : {size_t{3}, size_t{512}}) {
      const CertificateOutcome o = Check(proof.text, flow.Map(), batch);
      ASSERT_EQ(o.outcome, Outcome::Verified) << o.line << ": " << o.why;
      EXPECT_GT(o.affine, 0);
      if (batch == 512 && layout.what == std::string("no hints")) maps_without_hints = o.maps;
      if (batch == 512 && layout.what == std::string("the root only")) maps_root_only = o.maps;
    }
    // A false claim: the image of the boxes around one leaf's centre fails.
    const ReadResult read = ReadCertificate(proof.text);
    ASSERT_TRUE(read.ok);
    for (const Leaf& leaf : WalkTree(read.certificate).leaves) {
      if (static_cast<size_t>(leaf.line - 1) != image_leaves[image_leaves.size() / 2]) continue;
      flow.bad_x = leaf.box.x_lo + (leaf.box.x_hi - leaf.box.x_lo) / 2;
      flow.bad_y = leaf.box.y_lo + (leaf.box.y_hi - leaf.box.y_lo) / 2;
    }
    for (size_t batch : {size_t{3}, size_t{512}}) {
      const CertificateOutcome o = Check(proof.text, flow.Map(), batch);
      EXPECT_EQ(o.outcome, Outcome::Rejected);
      EXPECT_EQ(o.line, static_cast<int>(image_leaves[image_leaves.size() / 2]) + 1) << o.why;
    }
    EXPECT_EQ(*flow.outside, 0);
  }
  // Mapping where the prover mapped saves integrations: with the root alone
  // marked, its image (once per batch) settles the leaves.
  EXPECT_LT(maps_root_only, maps_without_hints / 4);
}

// The same tree as version 2: no program line, no hints, every Consequence leaf plain.
std::string AsVersion2(const std::string& text) {
  std::vector<std::string> lines = Lines(text);
  lines.erase(lines.begin() + 1);
  lines[0] = "pendulum-certificate 2";
  for (std::string& line : lines) {
    if (line.size() > 7 && line.compare(line.size() - 7, 7, " mapped") == 0) line.resize(line.size() - 7);
    if (line == "leaf affine") line = "leaf consequence";
  }
  return Join(lines);
}

// Told to ignore the hints, the checker treats version 3 as version 2: the
// leaves of small subtrees share their root's image.
TEST(StreamCheck, IgnoredHintsGiveTheVersion2Check) {
  const check_test::Built proof = Proof3([](int depth, bool) { return depth % 2 == 0; });
  const StandInFlow flow;
  const CertificateOutcome v2 = Check(AsVersion2(proof.text), flow.Map(), 512);
  const CertificateOutcome ignored = Check(proof.text, flow.Map(), 512, false);
  ASSERT_EQ(v2.outcome, Outcome::Verified) << v2.line << ": " << v2.why;
  ASSERT_EQ(ignored.outcome, Outcome::Verified);
  EXPECT_GT(v2.on_ancestor, 0);
  EXPECT_EQ(ignored.on_ancestor, v2.on_ancestor);
  EXPECT_EQ(ignored.maps, v2.maps);
  const CertificateOutcome hinted = Check(proof.text, flow.Map(), 512);
  EXPECT_NE(hinted.maps, v2.maps);
  EXPECT_EQ(*flow.outside, 0);
}

TEST(StreamCheck, AFalseAffineClaimIsRejected) {
  // The root alone, claimed "leaf affine mapped": the widening image of the whole box is too wide.
  const std::string text = check_test::Header3("Cond12", kBox) + "leaf affine mapped\nend 1\n";
  const CertificateOutcome o = Check(text, StandInFlow{}.Map(), 512);
  EXPECT_EQ(o.outcome, Outcome::Rejected);
  EXPECT_EQ(o.line, 6);
  EXPECT_EQ(o.version, 3);
  EXPECT_EQ(o.program, "pendulum_proof test-builder");
}

}  // namespace
}  // namespace check
