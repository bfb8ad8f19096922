// Random damage to a small valid certificate: nothing crashes, and whatever
// the checker accepts is still a valid proof by a separate, simple
// reconstruction of the tree (tiling by exact areas, leaf claims re-decided).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "certificate_builder.h"
#include "check/certificate_check.h"
#include "check/conditions.h"
#include "check/consequences.h"

namespace check {
namespace {

using check_test::Join;
using check_test::Lines;

// Multiplies the number of mutants for longer runs. An unset, non-numeric, zero or negative value
// gives 1, so the tests run at least their basic count.
int Scale() {
  const char* s = std::getenv("PENDULUM_TEST_SCALE");
  const int v = s ? std::atoi(s) : 1;
  return v > 0 ? v : 1;
}

// The checker and the oracle both use this map, so a disagreement between them comes from the
// handling of the tree or the claims and not from different images.
const PeriodMapFunction kMap = check_test::WideningMap(-0.45, -2.95);

// Rebuilds the tree of an accepted text without the checker's reader or
// walker and decides whether it is a valid proof under kMap.
class ProofOracle {
 public:
  explicit ProofOracle(const std::string& text) : lines_(Lines(text)) {}

  std::string Why() const { return why_; }

  // Checks the fixed lines first, then lets Grow rebuild the leaves that Tiles and ClaimsHold
  // examine. Grow appends to leaves_ and nothing clears it, so an oracle is good for one call.
  bool Valid() {
    // The four fixed lines are header, statement, root and end. A text with just these gets past
    // this test but fails in Grow, which finds no record.
    if (lines_.size() < 4 || lines_[0] != "pendulum-certificate 1" || lines_[1].rfind("statement ", 0) != 0) {
      return Fail("header");
    }
    // A flipped bit may name another statement; the proof is then judged for that one.
    const std::optional<Statement> named = StatementNamed(lines_[1].substr(10));
    if (!named) return Fail("statement");
    statement_ = *named;
    double root[4];
    if (std::sscanf(lines_[2].c_str(), "root %la %la %la %la", &root[0], &root[1], &root[2], &root[3]) != 4) {
      return Fail("root line");
    }
    const DoubleBox start = StartingBox();
    // Hex floats read back without rounding, so the bounds are compared for equality with no
    // tolerance.
    if (root[0] != start.x_lo || root[1] != start.x_hi || root[2] != start.y_lo || root[3] != start.y_hi) {
      return Fail("root");
    }
    long long count = -1;
    // The end line counts the records, which are all lines but the four fixed ones: 7 lines need
    // "end 3".
    if (std::sscanf(lines_.back().c_str(), "end %lld", &count) != 1 ||
        count != static_cast<long long>(lines_.size()) - 4) {
      return Fail("count");
    }
    next_ = 3;
    // The tree must use up the records exactly. Too few make Grow fail, and surplus ones leave
    // next_ short of the end line.
    if (!Grow(start) || next_ != lines_.size() - 1) return Fail("tree shape");
    return Tiles(start) && ClaimsHold();
  }

 private:
  bool Fail(const std::string& why) {
    why_ = why;
    return false;
  }

  // Reads one record for this box and, after a cut, the records of both halves. The position next_
  // is shared by the whole recursion, so the order of calls decides which box a record belongs to.
  bool Grow(const DoubleBox& box) {
    // The last line is the end line and is not to be read as a record.
    if (next_ >= lines_.size() - 1) return false;
    const std::string& line = lines_[next_++];
    if (line == "leaf condition" || line == "leaf consequence") {
      leaves_.push_back({box, line == "leaf condition"});
      return true;
    }
    int dim = 0;
    double m = 0;
    if (std::sscanf(line.c_str(), "cut %d %la", &dim, &m) != 2 || (dim != 1 && dim != 2)) return false;
    const double lo = dim == 1 ? box.x_lo : box.y_lo, hi = dim == 1 ? box.x_hi : box.y_hi;
    // The cut must lie strictly inside, so neither half is empty or flat. Written as a negated
    // test, it also refuses NaN, for which both comparisons are false.
    if (!(lo < m && m < hi)) return false;
    DoubleBox lower = box, upper = box;
    (dim == 1 ? lower.x_hi : lower.y_hi) = m;
    (dim == 1 ? upper.x_lo : upper.y_lo) = m;
    // The upper half comes first in the text. Swapping the calls would give each subtree the wrong
    // box.
    return Grow(upper) && Grow(lower);
  }

  // Leaves that lie in the root, do not overlap and have the root's total area must cover it. All
  // three parts are needed: an overlap could otherwise make up for a gap of the same area.
  bool Tiles(const DoubleBox& root) {
    // Each upper bound is converted before the subtraction, which in double could round and spoil
    // the test for equal areas.
    const auto area = [](const DoubleBox& b) -> Rational { return (Rational(b.x_hi) - b.x_lo) * (Rational(b.y_hi) - b.y_lo); };
    Rational total = 0;
    for (size_t i = 0; i < leaves_.size(); ++i) {
      const DoubleBox& a = leaves_[i].box;
      if (a.x_lo < root.x_lo || a.x_hi > root.x_hi || a.y_lo < root.y_lo || a.y_hi > root.y_hi) {
        return Fail("leaf outside the root");
      }
      total += area(a);
      for (size_t j = i + 1; j < leaves_.size(); ++j) {
        const DoubleBox& b = leaves_[j].box;
        // Neighbours may share an edge, which has no area, hence <= and not <.
        if (!(a.x_hi <= b.x_lo || b.x_hi <= a.x_lo || a.y_hi <= b.y_lo || b.y_hi <= a.y_lo)) {
          return Fail("overlapping leaves");
        }
      }
    }
    return total == area(root) ? true : Fail("leaves do not cover the root");
  }

  bool ClaimsHold() {
    for (const auto& leaf : leaves_) {
      const DoubleBox& b = leaf.box;
      // Where the Condition cannot hold, the implication is true whatever follows, so either claim
      // is accepted. On the other boxes only a consequence claim can stand.
      if (!ConditionMayHold(statement_, ExactBoxOf(b.x_lo, b.x_hi, b.y_lo, b.y_hi))) continue;
      if (leaf.condition) return Fail("leaf condition on a box that meets the Condition");
      // One image of the whole leaf has to be enough, in line with the max_split_depth of 0 that
      // the tests give the checker.
      const MapImage m = kMap(Bounds{b.x_lo, b.x_hi}, Bounds{b.y_lo, b.y_hi}, DefaultParameters(), false);
      const ExactBox image = ExactBoxOf(m.angle.lo, m.angle.hi, m.velocity.lo, m.velocity.hi);
      if (!ConsequenceHolds(statement_, image, {}).holds) return Fail("Consequence fails on a leaf");
    }
    return true;
  }

  struct OracleLeaf {
    DoubleBox box;
    bool condition;
  };
  std::vector<std::string> lines_;
  std::vector<OracleLeaf> leaves_;
  size_t next_ = 0;
  Statement statement_ = Statement::Cond12;
  std::string why_;
};

// Damages a certificate as text, mostly by whole lines, so that many mutants still parse and reach
// the deeper checks. A seed repeats its mutants only with the same standard library, as the
// distributions are not fixed by the standard.
class Mutator {
 public:
  // `first_record`: the 0-based line of the first record (3 in version 1, 4 in version 2, whose
  // mutants may also cut the parameters and touch the parameters line).
  explicit Mutator(unsigned seed, size_t first_record = 3) : random_(seed), first_record_(first_record) {}

  // Applies one to three changes in turn. Later rounds work on text that is already damaged, and
  // changes may cancel out or do nothing, so the result can equal the input.
  std::string Mutate(const std::string& text) {
    std::string t = text;
    const int rounds = 1 + Below(3);
    for (int i = 0; i < rounds; ++i) t = MutateOnce(t);
    return t;
  }

 private:
  // Uniform in 0 to n - 1; n must be at least 1.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // About a quarter of the values are rounded to whole numbers, for example 2.6 to 3, which a
  // continuous draw would hardly ever hit.
  std::string RandomHex() {
    const double v = std::uniform_real_distribution<double>(-3.0, 7.0)(random_);
    return check_test::Hex(Below(4) == 0 ? std::round(v) : v);
  }

  // Indices of record lines (between the root line and the end line).
  size_t RecordLine(const std::vector<std::string>& lines) {
    // With no record between the fixed lines, the last line is used instead. Otherwise, for
    // first_record_ = 3 and 10 lines, Below(6) gives indices 3 to 8 and spares the end line at 9.
    if (lines.size() < first_record_ + 2) return lines.size() > 0 ? lines.size() - 1 : 0;
    return first_record_ + static_cast<size_t>(Below(static_cast<int>(lines.size() - first_record_) - 1));
  }

  bool Version2() const { return first_record_ == 4; }

  std::string MutateOnce(const std::string& text) {
    // Truncation in an earlier round can leave nothing, and cases 0 and 8 would then call
    // Below(0).
    if (text.empty()) return "\n";
    std::vector<std::string> lines = Lines(text);
    const size_t r = RecordLine(lines);
    std::string& line = lines[r];
    // Cases 11 and 12 deal with parameters and are drawn only for version 2.
    switch (Below(Version2() ? 13 : 11)) {
      case 0: {  // flip one bit of one byte
        std::string t = text;
        // Works on the raw bytes, so it can also hit a newline and join two lines, or damage the
        // fixed lines.
        t[static_cast<size_t>(Below(static_cast<int>(t.size())))] ^= static_cast<char>(1 << Below(8));
        return t;
      }
      case 1: lines.erase(lines.begin() + static_cast<long>(r)); break;
      // The argument refers into the vector itself, which insert has to allow for. The reference
      // must not be used after this or the erase above.
      case 2: lines.insert(lines.begin() + static_cast<long>(r), line); break;
      case 3: std::swap(line, lines[RecordLine(lines)]); break;
      case 4:
      case 5: {  // move a split value by one ulp, or anywhere
        double m = 0;
        int dim = 0;
        // Half of the changes step to a neighbouring double, which tends to keep the tree's shape
        // and tests exact comparisons; the others jump to a random value. A line that is not a cut
        // stays as it is.
        if (std::sscanf(line.c_str(), "cut %d %la", &dim, &m) == 2) {
          const std::string value =
              Below(2) == 0 ? check_test::Hex(std::nextafter(m, Below(2) == 0 ? -INFINITY : INFINITY)) : RandomHex();
          line = "cut " + std::to_string(dim) + " " + value;
        }
        break;
      }
      case 6:  // flip a claim
        if (line == "leaf condition") {
          line = "leaf consequence";
        } else if (line == "leaf consequence") {
          line = "leaf condition";
        }
        break;
      case 7:
        // The right count is lines.size() - first_record_ - 1, and Below(5) - 2 shifts it by -2 to
        // 2. With 10 lines and first_record_ = 3 this writes "end 4" to "end 8". A shift of 0 can
        // repair the count after a line was added or removed.
        lines.back() =
            "end " + std::to_string(static_cast<int>(lines.size() - first_record_) - 1 + Below(5) - 2);
        break;
      case 8: return text.substr(0, static_cast<size_t>(Below(static_cast<int>(text.size()))));
      case 9: {
        const std::string pool[] = {"leaf condition", "leaf consequence", "cut 1 " + RandomHex(),
                                    "cut 2 " + RandomHex(), "cut 1 0x1.91eb851eb851fp+1", "", "end 3", "cut",
                                    "cut 3 " + check_test::Hex(0.1), "cut 4 " + check_test::Hex(1.0)};
        // Version 1 draws from the first eight entries; the last two cut components 3 and 4, at
        // values inside kAsked.
        lines.insert(lines.begin() + static_cast<long>(r), pool[Below(Version2() ? 10 : 8)]);
        break;
      }
      case 10:  // cut along the other component
        if (line.rfind("cut 1 ", 0) == 0) {
          // Index 4 is the component digit after "cut ". The value stays, so it may now fall
          // outside the box.
          line[4] = '2';
        } else if (line.rfind("cut 2 ", 0) == 0) {
          line[4] = '1';
        }
        break;
      case 11:  // cut along any component
        if (line.rfind("cut ", 0) == 0 && line.size() > 5) line[4] = static_cast<char>('1' + Below(4));
        break;
      case 12: {  // move one bound of the parameters line by one ulp
        double b[4];
        if (std::sscanf(lines[2].c_str(), "parameters %la %la %la %la", &b[0], &b[1], &b[2], &b[3]) == 4) {
          double& v = b[Below(4)];
          v = std::nextafter(v, Below(2) == 0 ? -INFINITY : INFINITY);
          lines[2] = "parameters " + check_test::Hex(b[0]) + " " + check_test::Hex(b[1]) + " " +
                     check_test::Hex(b[2]) + " " + check_test::Hex(b[3]);
        }
        break;
      }
    }
    return Join(lines);
  }

  std::mt19937 random_;
  size_t first_record_;
};

TEST(CertificateFuzz, AcceptedMutantsAreValidProofs) {
  const check_test::Built base = check_test::ProverLikeCertificate(Statement::Cond12, 8);
  ASSERT_GT(base.records, 30);
  CheckSettings settings;
  // The checker must decide each leaf as a whole, as the oracle does; a leaf proved only by
  // splitting it further would look like a false acceptance.
  settings.leaf.max_split_depth = 0;
  ASSERT_EQ(CheckCertificate(base.text, kMap, settings).outcome, Outcome::Verified);
  // Both must accept the undamaged text, or the comparison below would say little.
  ASSERT_TRUE(ProofOracle(base.text).Valid());

  Mutator mutator(20240601);
  const int mutants = 3000 * Scale();
  int accepted = 0, changed_and_accepted = 0;
  for (int i = 0; i < mutants; ++i) {
    const std::string text = mutator.Mutate(base.text);
    const CertificateOutcome o = CheckCertificate(text, kMap, settings);
    // Only acceptance is compared with the oracle. A refused mutant may still be a valid proof; it
    // just has to come with a line number and a reason.
    if (o.outcome != Outcome::Verified) {
      EXPECT_GT(o.line, 0) << text;
      EXPECT_FALSE(o.why.empty());
      continue;
    }
    ++accepted;
    changed_and_accepted += text != base.text;
    ProofOracle oracle(text);
    ASSERT_TRUE(oracle.Valid()) << "accepted an invalid proof (" << oracle.Why() << "):\n" << text;
  }
  // Some damage keeps a valid proof (a claim flipped to "consequence" on a
  // box the Condition misses, a cut moved where nothing depends on it), most
  // does not.
  EXPECT_GT(changed_and_accepted, 0);
  // Guards against a checker that lets nearly everything through, and against mutations that
  // rarely do harm.
  EXPECT_LT(accepted, mutants / 2);
}

// Version 2: a stand-in image that widens with the state box and strongly
// with the parameter box (the full box adds 1.6 to its half-width, beyond
// what Cond12 allows; halving both parameters once brings it within).
constexpr double kParameterGain = 800;
const ParameterBox kAsked{Bounds{0.0995, 0.1005}, Bounds{0.9995, 1.0005}};

MapImage ParameterMap(Bounds a, Bounds v, const ParameterBox& p) {
  // For a state box 0.2 wide with both parameter ranges halved, r = 0.05 + 0.1 + 800 * 0.001 =
  // 0.95. The centre is fixed and r grows with each width, so the image of a smaller box lies
  // inside that of a larger one.
  const double r = 0.05 + 0.5 * std::fmax(a.hi - a.lo, v.hi - v.lo) +
                   kParameterGain * ((p.damping.hi - p.damping.lo) + (p.forcing.hi - p.forcing.lo));
  MapImage m;
  m.ok = true;
  m.angle = Bounds{-0.45 - r, -0.45 + r};
  m.velocity = Bounds{-2.95 - r, -2.95 + r};
  return m;
}

// Rebuilds a version 2 tree over four components without the checker's
// reader or walker and decides whether it proves its statement for kAsked.
class ProofOracle4 {
 public:
  explicit ProofOracle4(const std::string& text) : lines_(Lines(text)) {}
  std::string Why() const { return why_; }

  // Follows ProofOracle::Valid with one more fixed line, the parameters, so records start at index
  // 4 and the count leaves out five lines. It too is good for one call.
  bool Valid() {
    if (lines_.size() < 5 || lines_[0] != "pendulum-certificate 2" || lines_[1].rfind("statement ", 0) != 0) {
      return Fail("header");
    }
    const std::optional<Statement> named = StatementNamed(lines_[1].substr(10));
    if (!named) return Fail("statement");
    statement_ = *named;
    double p[4], root[4];
    // The bounds must equal kAsked exactly: a proof for a range even one ulp narrower would not
    // cover what was asked.
    if (std::sscanf(lines_[2].c_str(), "parameters %la %la %la %la", &p[0], &p[1], &p[2], &p[3]) != 4 ||
        p[0] != kAsked.damping.lo || p[1] != kAsked.damping.hi || p[2] != kAsked.forcing.lo ||
        p[3] != kAsked.forcing.hi) {
      return Fail("parameters");
    }
    if (std::sscanf(lines_[3].c_str(), "root %la %la %la %la", &root[0], &root[1], &root[2], &root[3]) != 4) {
      return Fail("root line");
    }
    const DoubleBox start = StartingBox();
    if (root[0] != start.x_lo || root[1] != start.x_hi || root[2] != start.y_lo || root[3] != start.y_hi) {
      return Fail("root");
    }
    long long count = -1;
    if (std::sscanf(lines_.back().c_str(), "end %lld", &count) != 1 ||
        count != static_cast<long long>(lines_.size()) - 5) {
      return Fail("count");
    }
    next_ = 4;
    const Node root_node{{start.x_lo, start.x_hi, start.y_lo, start.y_hi, p[0], p[1], p[2], p[3]}};
    if (!Grow(root_node) || next_ != lines_.size() - 1) return Fail("tree shape");
    return Tiles(root_node) && ClaimsHold();
  }

 private:
  struct Node {
    double b[8];  // lo, hi of angle, velocity, damping, forcing
  };
  bool Fail(const std::string& why) {
    why_ = why;
    return false;
  }
  // Zero if any range is a single point. The covering test in Tiles therefore relies on kAsked
  // having width in both parameters; otherwise all volumes would be 0 and a gap would not show.
  static Rational Volume(const Node& n) {
    Rational v = 1;
    for (int k = 0; k < 4; ++k) v *= Rational(n.b[2 * k + 1]) - n.b[2 * k];
    return v;
  }

  bool Grow(const Node& node) {
    if (next_ >= lines_.size() - 1) return false;
    const std::string& line = lines_[next_++];
    if (line == "leaf condition" || line == "leaf consequence") {
      leaves_.push_back({node, line == "leaf condition"});
      return true;
    }
    int dim = 0;
    double m = 0;
    if (std::sscanf(line.c_str(), "cut %d %la", &dim, &m) != 2 || dim < 1 || dim > 4) return false;
    // Components count from 1 and take two slots each: cut 3, the damping, gives k = 4 and bounds
    // b[4] and b[5].
    const int k = 2 * (dim - 1);
    if (!(node.b[k] < m && m < node.b[k + 1])) return false;
    Node lower = node, upper = node;
    lower.b[k + 1] = m;
    upper.b[k] = m;
    return Grow(upper) && Grow(lower);
  }

  // Leaves are not tested against the root, since Grow only cuts strictly inside a node and each
  // leaf is thus a part of it. Disjoint leaves with the root's total volume then cover it.
  bool Tiles(const Node& root) {
    Rational total = 0;
    for (size_t i = 0; i < leaves_.size(); ++i) {
      const Node& a = leaves_[i].node;
      total += Volume(a);
      for (size_t j = i + 1; j < leaves_.size(); ++j) {
        const Node& b = leaves_[j].node;
        bool apart = false;
        // Two boxes are apart as soon as their ranges in one component meet at most at an end.
        for (int k = 0; k < 4 && !apart; ++k) apart = a.b[2 * k + 1] <= b.b[2 * k] || b.b[2 * k + 1] <= a.b[2 * k];
        if (!apart) return Fail("overlapping leaves");
      }
    }
    return total == Volume(root) ? true : Fail("leaves do not cover the root");
  }

  bool ClaimsHold() {
    for (const auto& leaf : leaves_) {
      const double* b = leaf.node.b;
      // The Condition looks at the state alone; the parameters enter only through the image below.
      if (!ConditionMayHold(statement_, ExactBoxOf(b[0], b[1], b[2], b[3]))) continue;
      if (leaf.condition) return Fail("leaf condition on a box that meets the Condition");
      const MapImage m = ParameterMap({b[0], b[1]}, {b[2], b[3]}, ParameterBox{{b[4], b[5]}, {b[6], b[7]}});
      const ExactBox image = ExactBoxOf(m.angle.lo, m.angle.hi, m.velocity.lo, m.velocity.hi);
      if (!ConsequenceHolds(statement_, image, {}).holds) return Fail("Consequence fails on a leaf");
    }
    return true;
  }

  struct OracleLeaf {
    Node node;
    bool condition;
  };
  std::vector<std::string> lines_;
  std::vector<OracleLeaf> leaves_;
  size_t next_ = 0;
  Statement statement_ = Statement::Cond12;
  std::string why_;
};

TEST(CertificateFuzz, AcceptedVersion2MutantsAreValidProofs) {
  // Both parameters cut once at the top, then the state as the prover would.
  const check_test::Built base = check_test::BuildCertificate2(
      "Cond12", kAsked, [](const check_test::Box4& node, int depth) -> check_test::Decision {
        // Depth 0 cuts component 3 and depth 1 component 4, so four parameter parts each get their
        // own tree over the state.
        if (depth < 2) return {std::nullopt, 3 + depth};
        const DoubleBox& b = node.state;
        if (!ConditionMayHold(Statement::Cond12, ExactBoxOf(b.x_lo, b.x_hi, b.y_lo, b.y_hi))) {
          return {Claim::Condition, 0};
        }
        // Depths 2 to 8 may cut the state, at most seven times on a path, each time across its
        // longer side.
        if (depth >= 9) return {Claim::Consequence, 0};
        return {std::nullopt, b.x_hi - b.x_lo >= b.y_hi - b.y_lo ? 1 : 2};
      });
  const PeriodMapFunction map = [](Bounds a, Bounds v, const ParameterBox& p, bool) { return ParameterMap(a, v, p); };
  CheckSettings settings;
  settings.leaf.max_split_depth = 0;
  settings.parameters = kAsked;
  ASSERT_EQ(CheckCertificate(base.text, map, settings).outcome, Outcome::Verified);
  ASSERT_TRUE(ProofOracle4(base.text).Valid());
  // The parameters widen the image enough that the parameter cuts matter.
  ASSERT_EQ(Lines(base.text)[4].rfind("cut 3 ", 0), 0u);
  // A single leaf over all of kAsked has r of at least 0.05 + 1.6 = 1.65. Both judges must refuse
  // it, which shows that the image's dependence on the parameters is noticed.
  const std::string one_leaf = check_test::Header2("Cond12", kAsked) + "leaf consequence\nend 1\n";
  EXPECT_FALSE(ProofOracle4(one_leaf).Valid());
  EXPECT_EQ(CheckCertificate(one_leaf, map, settings).outcome, Outcome::Rejected);

  // The 4 is the index of the first record and also turns on the mutations for version 2.
  Mutator mutator(20261225, 4);
  const int mutants = 3000 * Scale();
  int accepted = 0, changed_and_accepted = 0;
  for (int i = 0; i < mutants; ++i) {
    const std::string text = mutator.Mutate(base.text);
    const CertificateOutcome o = CheckCertificate(text, map, settings);
    if (o.outcome != Outcome::Verified) {
      EXPECT_GT(o.line, 0) << text;
      EXPECT_FALSE(o.why.empty());
      continue;
    }
    ++accepted;
    changed_and_accepted += text != base.text;
    ProofOracle4 oracle(text);
    ASSERT_TRUE(oracle.Valid()) << "accepted an invalid proof (" << oracle.Why() << "):\n" << text;
  }
  // At least one altered text must be accepted, or the oracle would have judged nothing but the
  // original.
  EXPECT_GT(changed_and_accepted, 0);
  EXPECT_LT(accepted, mutants / 2);
}

}  // namespace
}  // namespace check
