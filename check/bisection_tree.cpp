/*
 * Replays a certificate's records against a stack of boxes, so that each record gets the box on
 * top. TreeWalker needs Start first, then Add for each record in file order, then Finish; any of
 * them returns false through Fail, which stores the error. WalkTree drives this sequence and
 * collects leaves and nodes, and SubtreesOfAtMost later groups those nodes into runs of leaves.
 */
#include "check/bisection_tree.h"

namespace check {

namespace {

bool SameBox(const DoubleBox& a, const DoubleBox& b) {
  return a.x_lo == b.x_lo && a.x_hi == b.x_hi && a.y_lo == b.y_lo && a.y_hi == b.y_hi;
}

// The bounds of component dim (1 angle, 2 velocity, 3 damping, 4 forcing).
double& Lower(WalkedNode& n, int dim) {
  // Any dim outside 1 to 3 selects the forcing, so Add checks the range before it calls this.
  switch (dim) {
    case 1: return n.state.x_lo;
    case 2: return n.state.y_lo;
    case 3: return n.parameters.damping.lo;
    default: return n.parameters.forcing.lo;
  }
}
double& Upper(WalkedNode& n, int dim) {
  switch (dim) {
    case 1: return n.state.x_hi;
    case 2: return n.state.y_hi;
    case 3: return n.parameters.damping.hi;
    default: return n.parameters.forcing.hi;
  }
}

}  // namespace

TreeWalker::TreeWalker(const Certificate& c)
    : version_(c.version), root_(c.root), root_parameters_(c.parameters), root_line_(c.root_line) {}

// Returns false in every case, so callers can return its result directly. The node is copied,
// which lets Finish pass a pointer into pending_; without a node, box and parameters keep their
// old values and only has_box tells.
bool TreeWalker::Fail(int line, std::string why, const WalkedNode* node) {
  error_line = line;
  error = std::move(why);
  has_box = node != nullptr;
  if (node) {
    box = node->state;
    parameters = node->parameters;
  }
  return false;
}

bool TreeWalker::Start() {
  WalkedNode root;
  root.state = root_;
  root.parameters = root_parameters_;
  // The comparison is exact, with no tolerance: a root off by one bit is refused.
  if (!SameBox(root_, StartingBox())) {
    return Fail(root_line_, "the root is not the starting box [0, 6.28] x [-2, 2]", &root);
  }
  pending_.assign(1, root);
  return true;
}

bool TreeWalker::Add(const Record& r, WalkedNode* out) {
  // A cut replaces its box by its lower half and, on top, its upper half, so
  // the records are matched to boxes in pre-order with the upper half first.
  if (pending_.empty()) return Fail(r.line, "record after the tree is complete", nullptr);
  WalkedNode node = pending_.back();
  pending_.pop_back();
  // The index is the record's position, which WalkTree relies on to find nodes by it.
  node.index = records_++;
  *out = node;
  if (!r.cut) return true;
  // Version 1 can cut only the state, versions above it the parameters too.
  if (r.dim < 1 || r.dim > (version_ == 1 ? 2 : 4)) {
    return Fail(r.line, "a cut on component " + std::to_string(r.dim) + " in a version " + std::to_string(version_) +
                            " certificate", &node);
  }
  // Written as a negation so that a NaN split value fails as well. Strictness keeps both halves
  // from being empty or equal to the whole box.
  if (!(Lower(node, r.dim) < r.value && r.value < Upper(node, r.dim))) {
    return Fail(r.line, "the split value " + HexOf(r.value) + " is not strictly inside component " +
                            std::to_string(r.dim) + " of the box", &node);
  }
  WalkedNode lower = node;
  lower.parent = node.index;
  // Without the hint both halves keep the mapped ancestor that the node itself inherited.
  if (r.mapped) {
    lower.mapped_ancestor = node.index;
    lower.ancestor_state = node.state;
    lower.ancestor_parameters = node.parameters;
  }
  // Copied before either bound changes: an angle of [0, 6.28] cut at 3 gives [0, 3] and [3, 6.28],
  // sharing the edge.
  WalkedNode upper = lower;
  Upper(lower, r.dim) = r.value;
  Lower(upper, r.dim) = r.value;
  // The lower half goes in first so that the upper one is popped next.
  pending_.push_back(lower);
  pending_.push_back(upper);
  ++cuts_;
  return true;
}

bool TreeWalker::Finish(const Certificate& c) {
  if (records_ != c.declared_count) {
    return Fail(c.end_line, "the end line counts " + std::to_string(c.declared_count) + " records, the file has " +
                                std::to_string(records_), nullptr);
  }
  if (!pending_.empty()) {
    return Fail(c.end_line, "the tree is incomplete: " + std::to_string(pending_.size()) + " boxes have no record",
                &pending_.back());
  }
  return true;
}

TreeResult WalkTree(const Certificate& c) {
  TreeResult result;
  TreeWalker walker(c);
  const auto failed = [&] {
    // A fresh result, so a failed walk hands back no partial leaves or nodes.
    TreeResult r;
    r.error_line = walker.error_line;
    r.error = walker.error;
    r.has_box = walker.has_box;
    r.box = walker.box;
    r.parameters = walker.parameters;
    return r;
  };
  if (!walker.Start()) return failed();
  WalkedNode node;
  std::vector<long long> parents;  // of each node
  for (const Record& r : c.records) {
    if (!walker.Add(r, &node)) return failed();
    // Taken before a leaf is appended, so this is the index of the first leaf at or below the
    // node.
    result.nodes.push_back(Subtree{node.state, node.parameters, result.leaves.size(), 0});
    parents.push_back(node.parent);
    if (r.cut) continue;
    // Counts the leaf for itself and for every ancestor up to the root, whose parent is -1. A cut
    // followed by two leaves ends with counts 2, 1, 1 and first leaves 0, 0, 1.
    for (long long n = node.index; n >= 0; n = parents[static_cast<size_t>(n)]) {
      ++result.nodes[static_cast<size_t>(n)].leaf_count;
    }
    result.leaves.push_back(Leaf{r.line, node.state, r.claim, node.parameters, r.affine});
  }
  if (!walker.Finish(c)) return failed();
  result.cuts = static_cast<int>(walker.cuts());
  result.ok = true;
  return result;
}

// Nodes must be in pre-order. With that three-node tree, a limit of 2 takes the root alone, a
// limit of 1 takes the two leaves, and a limit of 0 takes nothing.
std::vector<Subtree> SubtreesOfAtMost(const std::vector<Subtree>& nodes, size_t max_leaves) {
  std::vector<Subtree> out;
  size_t next_leaf = 0;  // the first leaf not yet in a subtree taken
  for (const Subtree& node : nodes) {
    // In pre-order the first node at or below the limit that starts at the next leaf is the
    // largest one there.
    if (node.first_leaf == next_leaf && node.leaf_count <= max_leaves && node.leaf_count > 0) {
      out.push_back(node);
      // Nodes inside the subtree just taken start before this leaf, so they are passed over.
      next_leaf += node.leaf_count;
    }
  }
  return out;
}

std::vector<Subtree> SubtreesOfAtMost(const TreeResult& tree, size_t max_leaves) {
  return SubtreesOfAtMost(tree.nodes, max_leaves);
}

}  // namespace check
