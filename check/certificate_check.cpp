#include "check/certificate_check.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <vector>

#include "check/bisection_tree.h"
#include "check/certificate.h"
#include "check/conditions.h"

namespace check {

namespace {

// Whether the leaf's claim asks for its image: a "leaf consequence" on which the Condition may hold.
bool NeedsImage(Statement statement, const Leaf& leaf) {
  return leaf.claim == Claim::Consequence && ConditionMayHold(statement, ExactBoxOf(leaf.box.x_lo, leaf.box.x_hi,
                                                                                      leaf.box.y_lo, leaf.box.y_hi));
}

// The image of the subtree's root when at least two of its leaves need an image; ok = false otherwise.
MapImage AncestorImage(Statement statement, const Subtree& subtree, const std::vector<Leaf>& leaves,
                       const PeriodMapFunction& map) {
  int needing = 0;
  for (size_t i = subtree.first_leaf; i < subtree.first_leaf + subtree.leaf_count && needing < 2; ++i) {
    if (NeedsImage(statement, leaves[i])) ++needing;
  }
  if (needing < 2) return MapImage{};
  const DoubleBox& b = subtree.box;
  return map(Bounds{b.x_lo, b.x_hi}, Bounds{b.y_lo, b.y_hi}, subtree.parameters, statement == Statement::Cond4);
}

// Checks the leaves in parallel over subtrees, each leaf first on the image of
// its subtree's root. A leaf after one already known to fail is skipped: every
// leaf before the first failing one is still checked, so the first failing
// leaf in file order is found whatever the schedule.
void CheckLeaves(Statement statement, const TreeResult& tree, const PeriodMapFunction& map,
                 const CheckSettings& settings, CertificateOutcome* out) {
  const std::vector<Leaf>& leaves = tree.leaves;
  const std::vector<Subtree> subtrees =
      SubtreesOfAtMost(tree, static_cast<size_t>(std::max(1, settings.leaf.ancestor_leaves)));
  std::vector<LeafOutcome> results(leaves.size());
  std::atomic<size_t> first_failure{std::numeric_limits<size_t>::max()};
  tbb::parallel_for(tbb::blocked_range<size_t>(0, subtrees.size(), 1), [&](const tbb::blocked_range<size_t>& r) {
    for (size_t s = r.begin(); s != r.end(); ++s) {
      const Subtree& subtree = subtrees[s];
      if (subtree.first_leaf > first_failure.load()) continue;
      const MapImage ancestor = subtree.leaf_count > 1 ? AncestorImage(statement, subtree, leaves, map) : MapImage{};
      for (size_t i = subtree.first_leaf; i < subtree.first_leaf + subtree.leaf_count; ++i) {
        if (i > first_failure.load()) break;
        results[i] = VerifyLeaf(statement, leaves[i], map, settings.leaf, ancestor.ok ? &ancestor : nullptr);
        if (!results[i].ok) {
          size_t seen = first_failure.load();
          while (i < seen && !first_failure.compare_exchange_weak(seen, i)) {
          }
        }
      }
    }
  });
  const size_t failed = first_failure.load();
  if (failed < leaves.size()) {
    out->outcome = Outcome::Rejected;
    out->line = leaves[failed].line;
    out->why = results[failed].why;
    out->has_box = true;
    out->box = leaves[failed].box;
    out->box_parameters = leaves[failed].parameters;
    return;
  }
  out->outcome = Outcome::Verified;
  out->leaves = static_cast<long long>(leaves.size());
  for (size_t i = 0; i < results.size(); ++i) {
    const LeafOutcome& r = results[i];
    if (r.explained) {
      out->explained.push_back(
          ExplainedLeaf{leaves[i].line, leaves[i].box, leaves[i].parameters, r.extra_pieces, r.whole_leaf});
    }
    if (r.condition_missed) {
      ++out->by_condition;
    } else {
      ++out->by_consequence;
    }
    if (r.on_ancestor) ++out->on_ancestor;
    if (r.extra_pieces > 0) ++out->split_leaves;
    out->extra_pieces += r.extra_pieces;
    out->parameter_pieces += r.parameter_pieces;
  }
}

std::string Interval(const Bounds& b) { return "[" + HexOf(b.lo) + ", " + HexOf(b.hi) + "]"; }

// Why the certificate does not prove its statement for the parameter box
// asked for; empty when its parameters are that box. A version 1 certificate
// proves the statements for the default box only.
std::string ParameterMismatch(const Certificate& c, const ParameterBox& asked) {
  if (SameParameters(c.parameters, asked)) return "";
  const std::string box = "c in " + Interval(asked.damping) + ", A in " + Interval(asked.forcing);
  if (c.version == 1) {
    return "a version 1 certificate proves the statement for c = 1/10, A = 1 only, not for the box asked "
           "for (" + box + ")";
  }
  return "the parameters line is not the box asked for (" + box + ")";
}

}  // namespace

CertificateOutcome CheckCertificate(const std::string& text, const PeriodMapFunction& map,
                                    const CheckSettings& settings) {
  const auto start = std::chrono::steady_clock::now();
  CertificateOutcome out;
  const ReadResult read = ReadCertificate(text);
  if (!read.ok) {
    out.outcome = Outcome::Unreadable;
    out.line = read.error_line;
    out.why = read.error;
  } else {
    const Certificate& c = read.certificate;
    out.statement = c.statement;
    out.version = c.version;
    out.parameters = c.parameters;
    const std::string mismatch = ParameterMismatch(c, settings.parameters);
    const TreeResult tree = mismatch.empty() ? WalkTree(c) : TreeResult{};
    if (!mismatch.empty()) {
      out.outcome = Outcome::Rejected;
      out.line = c.version == 1 ? 1 : c.parameters_line;
      out.why = mismatch;
    } else if (!tree.ok) {
      out.outcome = Outcome::Rejected;
      out.line = tree.error_line;
      out.why = tree.error;
      out.has_box = tree.has_box;
      out.box = tree.box;
      out.box_parameters = tree.parameters;
    } else {
      CheckLeaves(read.certificate.statement, tree, map, settings, &out);
    }
  }
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return out;
}

}  // namespace check
