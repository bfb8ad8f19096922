// The tree walk: the boxes it rebuilds, and every way a tree can fail to
// tile the starting box.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "certificate_builder.h"
#include "check/bisection_tree.h"
#include "check/exact_plane.h"

namespace check {
namespace {

using check_test::Hex;

// A certificate for Cond11 with the given record lines.
std::string WithRecords(const std::vector<std::string>& records, long long count = -1) {
  std::string text = check_test::Header("Cond11");
  for (const std::string& r : records) text += r + "\n";
  // A negative count writes the true number of records, cuts and leaves together. Any other value
  // is written as given, so a test can state a wrong total.
  return text + "end " + std::to_string(count < 0 ? static_cast<long long>(records.size()) : count) + "\n";
}

// Reading must succeed even for the bad trees, so that a rejection comes from the walk and not
// from the reader. EXPECT is used because ASSERT cannot return from a function with a result.
TreeResult Walk(const std::string& text) {
  const ReadResult r = ReadCertificate(text);
  EXPECT_TRUE(r.ok) << r.error_line << ": " << r.error;
  return WalkTree(r.certificate);
}

// Compares with == and no tolerance: a cut value must reach both halves unchanged, or neighbouring
// leaves would leave a gap or overlap.
bool Same(const DoubleBox& a, const DoubleBox& b) {
  return a.x_lo == b.x_lo && a.x_hi == b.x_hi && a.y_lo == b.y_lo && a.y_hi == b.y_hi;
}

TEST(BisectionTree, UpperHalfComesFirst) {
  const TreeResult t = Walk(WithRecords(
      {"cut 1 " + Hex(3.14), "leaf consequence", "cut 2 " + Hex(0.0), "leaf condition", "leaf condition"}));
  ASSERT_TRUE(t.ok) << t.error;
  ASSERT_EQ(t.leaves.size(), 3u);
  EXPECT_EQ(t.cuts, 2);
  EXPECT_TRUE(Same(t.leaves[0].box, DoubleBox{3.14, 6.28, -2, 2}));
  EXPECT_EQ(t.leaves[0].claim, Claim::Consequence);
  EXPECT_EQ(t.leaves[0].line, 5);
  EXPECT_TRUE(Same(t.leaves[1].box, DoubleBox{0, 3.14, 0, 2}));
  EXPECT_TRUE(Same(t.leaves[2].box, DoubleBox{0, 3.14, -2, 0}));
  EXPECT_EQ(t.leaves[2].line, 8);
}

// The largest subtrees with at most K leaves tile the leaves in order, each
// with its node's box.
TEST(BisectionTree, SubtreesOfAtMostKLeavesTileTheLeaves) {
  const TreeResult t = Walk(WithRecords(
      {"cut 1 " + Hex(3.14), "leaf consequence", "cut 2 " + Hex(0.0), "leaf condition", "leaf condition"}));
  ASSERT_TRUE(t.ok) << t.error;
  struct Case {
    size_t max_leaves;
    std::vector<size_t> counts;
  };
  // With at most 2 leaves the root, which has 3, is too large. It splits into the upper leaf and
  // the lower subtree of 2, hence {1, 2}. From 3 on the root itself fits and is the only subtree.
  const Case cases[] = {{1, {1, 1, 1}}, {2, {1, 2}}, {3, {3}}, {100, {3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max_leaves);
    const std::vector<Subtree> subtrees = SubtreesOfAtMost(t, c.max_leaves);
    ASSERT_EQ(subtrees.size(), c.counts.size());
    size_t next = 0;
    for (size_t i = 0; i < subtrees.size(); ++i) {
      // Each subtree must start where the previous one ended. As the expected counts add up to 3,
      // this also shows that no leaf is left out or taken twice.
      EXPECT_EQ(subtrees[i].first_leaf, next);
      EXPECT_EQ(subtrees[i].leaf_count, c.counts[i]);
      next += subtrees[i].leaf_count;
    }
  }
  // The subtree of two leaves is the lower half [0, 3.14] x [-2, 2].
  const Subtree lower = SubtreesOfAtMost(t, 2)[1];
  EXPECT_TRUE(Same(lower.box, DoubleBox{0, 3.14, -2, 2}));
  EXPECT_TRUE(Same(SubtreesOfAtMost(t, 3)[0].box, StartingBox()));
  EXPECT_TRUE(Same(SubtreesOfAtMost(t, 1)[0].box, t.leaves[0].box));
}

TEST(BisectionTree, RootMustBeTheStartingBox) {
  const DoubleBox start = StartingBox();
  const double bounds[4] = {start.x_lo, start.x_hi, start.y_lo, start.y_hi};
  for (int i = 0; i < 4; ++i) {
    for (double direction : {-INFINITY, INFINITY}) {
      double b[4] = {bounds[0], bounds[1], bounds[2], bounds[3]};
      b[i] = std::nextafter(b[i], direction);
      // The text is written out by hand because the shared header helper takes no root bounds.
      const std::string text = "pendulum-certificate 1\nstatement Cond11\nroot " + Hex(b[0]) + " " + Hex(b[1]) +
                               " " + Hex(b[2]) + " " + Hex(b[3]) + "\nleaf consequence\nend 1\n";
      const TreeResult t = Walk(text);
      EXPECT_FALSE(t.ok) << "bound " << i;
      EXPECT_EQ(t.error_line, 3);
    }
  }
  // 2*pi as the upper angle bound is not the starting box either.
  const TreeResult t = Walk("pendulum-certificate 1\nstatement Cond11\nroot 0x0p+0 " + Hex(6.283185307179586) +
                            " -0x1p+1 0x1p+1\nleaf consequence\nend 1\n");
  EXPECT_FALSE(t.ok);
}

TEST(BisectionTree, CutsMustLieStrictlyInsideTheirBox) {
  // The double just above 3.14: the smallest value strictly inside the upper half [3.14, 6.28],
  // and already outside the lower half [0, 3.14].
  const double up = std::nextafter(3.14, 7.0);
  struct Case {
    std::vector<std::string> records;
    bool ok;
    int line;
  };
  // A cut on an edge would make a half of zero width, so both ends are refused while the nearest
  // double inside is accepted. The line is that of the offending cut: 4 for the first record, 5 or
  // 6 for a nested one.
  const std::vector<Case> cases = {
      {{"cut 1 " + Hex(0.0), "leaf condition", "leaf condition"}, false, 4},
      {{"cut 1 " + Hex(6.28), "leaf condition", "leaf condition"}, false, 4},
      {{"cut 1 " + Hex(std::nextafter(0.0, 1.0)), "leaf condition", "leaf condition"}, true, 0},
      {{"cut 1 " + Hex(std::nextafter(6.28, 0.0)), "leaf condition", "leaf condition"}, true, 0},
      {{"cut 1 " + Hex(-1.0), "leaf condition", "leaf condition"}, false, 4},
      {{"cut 2 " + Hex(3.0), "leaf condition", "leaf condition"}, false, 4},  // inside the angle range only
      {{"cut 2 " + Hex(2.0), "leaf condition", "leaf condition"}, false, 4},
      // A nested cut one ulp inside its box, and the same moved onto the box's edge.
      {{"cut 1 " + Hex(3.14), "cut 1 " + Hex(up), "leaf condition", "leaf condition", "leaf condition"}, true, 0},
      {{"cut 1 " + Hex(3.14), "cut 1 " + Hex(3.14), "leaf condition", "leaf condition", "leaf condition"}, false, 5},
      // The lower half [0, 3.14] cannot be cut at a value of the upper half.
      {{"cut 1 " + Hex(3.14), "leaf condition", "cut 1 " + Hex(up), "leaf condition", "leaf condition"}, false, 6},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const TreeResult t = Walk(WithRecords(cases[i].records));
    EXPECT_EQ(t.ok, cases[i].ok) << "case " << i << ": " << t.error;
    if (!cases[i].ok) {
      EXPECT_EQ(t.error_line, cases[i].line) << "case " << i;
      // A refused cut must also report a box with the error, besides the line.
      EXPECT_TRUE(t.has_box) << "case " << i;
    }
  }
}

TEST(BisectionTree, RecordsMustFormOneCompleteTree) {
  const std::string cut = "cut 1 " + Hex(3.14);
  struct Case {
    std::vector<std::string> records;
    long long count;
    int line;
  };
  const std::vector<Case> cases = {
      {{}, 0, 4},                                            // no record for the root
      {{cut, "leaf condition"}, -1, 6},                      // the lower half has no record
      {{cut, "leaf condition"}, 3, 6},                       // ... nor with the count of the full tree
      {{cut, "leaf condition", "leaf condition", "leaf condition"}, -1, 7},  // one record too many
      {{cut, "leaf condition", "leaf condition"}, 2, 7},     // count too small
      {{cut, "leaf condition", "leaf condition"}, 4, 7},     // count too large
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const TreeResult t = Walk(WithRecords(cases[i].records, cases[i].count));
    EXPECT_FALSE(t.ok) << "case " << i;
    EXPECT_EQ(t.error_line, cases[i].line) << "case " << i << ": " << t.error;
  }
}

TEST(BisectionTree, LeavesTileTheStartingBox) {
  // A deeper tree: the leaves' areas add up to the root's, and no two
  // leaves overlap in more than an edge.
  const check_test::Built built = check_test::ProverLikeCertificate(Statement::Cond32, 7);
  const TreeResult t = Walk(built.text);
  ASSERT_TRUE(t.ok) << t.error;
  // Every record is either a cut or a leaf, so the two counts must add up to the number of records
  // written.
  EXPECT_EQ(static_cast<int>(t.leaves.size()) + t.cuts, built.records);
  // Turning the first operand into a Rational makes each difference exact. Subtracting the doubles
  // first could round, and the equality of the sums below would then mean nothing.
  const auto area = [](const DoubleBox& b) -> Rational { return (Rational(b.x_hi) - b.x_lo) * (Rational(b.y_hi) - b.y_lo); };
  Rational total = 0;
  for (const Leaf& l : t.leaves) total += area(l.box);
  // Equal area is not enough by itself, since an overlap could hide a gap of the same size. The
  // pairwise check below rules that out.
  EXPECT_EQ(total, area(StartingBox()));
  for (size_t i = 0; i < t.leaves.size(); ++i) {
    for (size_t j = i + 1; j < t.leaves.size(); ++j) {
      const DoubleBox& a = t.leaves[i].box;
      const DoubleBox& b = t.leaves[j].box;
      // Uses <= because neighbours share the cut value as a common edge. Being apart in one
      // coordinate is enough.
      const bool apart = a.x_hi <= b.x_lo || b.x_hi <= a.x_lo || a.y_hi <= b.y_lo || b.y_hi <= a.y_lo;
      ASSERT_TRUE(apart) << "leaves at lines " << t.leaves[i].line << " and " << t.leaves[j].line;
    }
  }
}

// Version 2: the tree's nodes have four components.
const ParameterBox kParameters{Bounds{0.0999, 0.1001}, Bounds{0.99, 1.01}};

std::string WithRecords2(const std::vector<std::string>& records, const ParameterBox& p = kParameters) {
  std::string text = check_test::Header2("Cond11", p);
  for (const std::string& r : records) text += r + "\n";
  return text + "end " + std::to_string(records.size()) + "\n";
}

bool SameParameterBox(const ParameterBox& a, double c_lo, double c_hi, double a_lo, double a_hi) {
  return SameParameters(a, ParameterBox{Bounds{c_lo, c_hi}, Bounds{a_lo, a_hi}});
}

TEST(BisectionTree, ParameterCutsSplitTheParameterBox) {
  const TreeResult t = Walk(WithRecords2({"cut 3 " + Hex(0.1), "cut 4 " + Hex(1.0), "leaf consequence",
                                          "cut 1 " + Hex(3.14), "leaf consequence", "leaf condition",
                                          "leaf consequence"}));
  ASSERT_TRUE(t.ok) << t.error;
  ASSERT_EQ(t.leaves.size(), 4u);
  EXPECT_EQ(t.cuts, 3);
  // Upper damping half first; inside it the upper forcing half first.
  EXPECT_TRUE(Same(t.leaves[0].box, StartingBox()));
  EXPECT_TRUE(SameParameterBox(t.leaves[0].parameters, 0.1, 0.1001, 1.0, 1.01));
  EXPECT_TRUE(Same(t.leaves[1].box, DoubleBox{3.14, 6.28, -2, 2}));
  EXPECT_TRUE(SameParameterBox(t.leaves[1].parameters, 0.1, 0.1001, 0.99, 1.0));
  EXPECT_TRUE(Same(t.leaves[2].box, DoubleBox{0, 3.14, -2, 2}));
  EXPECT_TRUE(SameParameterBox(t.leaves[2].parameters, 0.1, 0.1001, 0.99, 1.0));
  EXPECT_EQ(t.leaves[2].claim, Claim::Condition);
  EXPECT_TRUE(Same(t.leaves[3].box, StartingBox()));
  EXPECT_TRUE(SameParameterBox(t.leaves[3].parameters, 0.0999, 0.1, 0.99, 1.01));
  EXPECT_EQ(t.leaves[3].line, 11);
  // A version 1 tree has the default parameters at every leaf.
  const TreeResult one = Walk(WithRecords({"cut 1 " + Hex(3.14), "leaf condition", "leaf condition"}));
  ASSERT_TRUE(one.ok);
  for (const Leaf& l : one.leaves) EXPECT_TRUE(SameParameters(l.parameters, DefaultParameters()));
}

TEST(BisectionTree, ParameterCutsMustLieStrictlyInsideTheirNode) {
  // Just above 0.1, so inside the root's damping interval [0.0999, 0.1001] but outside its lower
  // half [0.0999, 0.1]. A walk that checked cuts against the root instead of the current node
  // would accept it.
  const double c_up = std::nextafter(0.1, 1.0);
  const std::string leaves2 = "leaf condition";
  struct Case {
    const char* what;
    std::vector<std::string> records;
    bool ok;
    int line;
  };
  // Dimension 3 is checked against damping and 4 against forcing. The value 0.1 is a valid damping
  // cut, but as a forcing cut it lies far outside [0.99, 1.01], so a mix-up of the two would show.
  const std::vector<Case> cases = {
      {"damping cut at its lower end", {"cut 3 " + Hex(0.0999), leaves2, leaves2}, false, 5},
      {"damping cut at its upper end", {"cut 3 " + Hex(0.1001), leaves2, leaves2}, false, 5},
      {"damping cut outside", {"cut 3 " + Hex(0.2), leaves2, leaves2}, false, 5},
      {"damping cut one ulp inside", {"cut 3 " + Hex(std::nextafter(0.0999, 1.0)), leaves2, leaves2}, true, 0},
      {"forcing cut at its lower end", {"cut 4 " + Hex(0.99), leaves2, leaves2}, false, 5},
      {"forcing cut at its upper end", {"cut 4 " + Hex(1.01), leaves2, leaves2}, false, 5},
      {"forcing cut at a damping value", {"cut 4 " + Hex(0.1), leaves2, leaves2}, false, 5},
      {"forcing cut one ulp inside", {"cut 4 " + Hex(std::nextafter(1.01, 0.0)), leaves2, leaves2}, true, 0},
      // Inside the root's damping interval but not inside the lower half's.
      {"damping cut moved into the other half",
       {"cut 3 " + Hex(0.1), leaves2, "cut 3 " + Hex(c_up), leaves2, leaves2}, false, 7},
      {"damping cut on the edge of its half", {"cut 3 " + Hex(0.1), "cut 3 " + Hex(0.1), leaves2, leaves2, leaves2}, false, 6},
      {"forcing cut inside a damping half", {"cut 3 " + Hex(0.1), "cut 4 " + Hex(1.0), leaves2, leaves2, leaves2}, true, 0},
      // A state cut is checked against the state box whatever the parameter cuts.
      {"angle cut outside under a parameter cut", {"cut 4 " + Hex(1.0), "cut 1 " + Hex(7.0), leaves2, leaves2, leaves2}, false, 6},
  };
  for (const Case& c : cases) {
    const TreeResult t = Walk(WithRecords2(c.records));
    EXPECT_EQ(t.ok, c.ok) << c.what << ": " << t.error;
    if (!c.ok) {
      EXPECT_EQ(t.error_line, c.line) << c.what;
      EXPECT_TRUE(t.has_box) << c.what;
    }
  }
  // A point parameter cannot be cut at all.
  const ParameterBox point{Bounds{0.1, 0.1}, Bounds{1.0, 1.0}};
  for (const char* dim : {"3", "4"}) {
    const TreeResult t = Walk(WithRecords2({std::string("cut ") + dim + " " + Hex(dim[0] == '3' ? 0.1 : 1.0),
                                            leaves2, leaves2}, point));
    EXPECT_FALSE(t.ok) << dim;
    EXPECT_EQ(t.error_line, 5) << dim;
  }
}

TEST(BisectionTree, LeavesTileTheRootInFourComponents) {
  // Cut the damping and forcing as well as the state, to depth 6: the
  // leaves' volumes add up to the root's and no two overlap.
  const check_test::Built built = check_test::BuildCertificate2(
      "Cond11", kParameters, [](const check_test::Box4&, int depth) -> check_test::Decision {
        if (depth >= 6) return {Claim::Consequence, 0};
        // Picks the component to cut from the depth: 1, 4, 3, 2, 1, 4 for depths 0 to 5. Four
        // levels in a row thus cut all four components.
        return {std::nullopt, 1 + (depth * 3) % 4};
      });
  const TreeResult t = Walk(built.text);
  ASSERT_TRUE(t.ok) << t.error;
  EXPECT_EQ(static_cast<int>(t.leaves.size()) + t.cuts, built.records);
  // The product of the four widths, exact for the same reason as the area in the version 1 test. A
  // point parameter would make every volume 0, so the parameter box must have width in both
  // components.
  const auto volume = [](const Leaf& l) -> Rational {
    return (Rational(l.box.x_hi) - l.box.x_lo) * (Rational(l.box.y_hi) - l.box.y_lo) *
           (Rational(l.parameters.damping.hi) - l.parameters.damping.lo) *
           (Rational(l.parameters.forcing.hi) - l.parameters.forcing.lo);
  };
  Rational total = 0;
  for (const Leaf& l : t.leaves) total += volume(l);
  // A stand-alone leaf covering the whole root. Its line and claim are fillers, as the volume
  // reads only the box and the parameters.
  const Leaf root{0, StartingBox(), Claim::Consequence, kParameters};
  EXPECT_EQ(total, volume(root));
  const auto apart = [](Bounds a, Bounds b) { return a.hi <= b.lo || b.hi <= a.lo; };
  for (size_t i = 0; i < t.leaves.size(); ++i) {
    for (size_t j = i + 1; j < t.leaves.size(); ++j) {
      const Leaf& a = t.leaves[i];
      const Leaf& b = t.leaves[j];
      // Two leaves may have the same state box and differ only in damping or forcing, so all four
      // components are compared and a separation in one of them is enough.
      const bool disjoint = apart({a.box.x_lo, a.box.x_hi}, {b.box.x_lo, b.box.x_hi}) ||
                            apart({a.box.y_lo, a.box.y_hi}, {b.box.y_lo, b.box.y_hi}) ||
                            apart(a.parameters.damping, b.parameters.damping) ||
                            apart(a.parameters.forcing, b.parameters.forcing);
      ASSERT_TRUE(disjoint) << "leaves at lines " << a.line << " and " << b.line;
    }
  }
}

}  // namespace
}  // namespace check
