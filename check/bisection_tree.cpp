#include "check/bisection_tree.h"

namespace check {

namespace {

bool SameBox(const DoubleBox& a, const DoubleBox& b) {
  return a.x_lo == b.x_lo && a.x_hi == b.x_hi && a.y_lo == b.y_lo && a.y_hi == b.y_hi;
}

TreeResult Error(int line, std::string why) {
  TreeResult r;
  r.error_line = line;
  r.error = std::move(why);
  return r;
}

struct Node {
  DoubleBox state;
  ParameterBox parameters;
  long parent = -1;  // index in TreeResult::nodes of the cut that made it
};

TreeResult Error(int line, std::string why, const Node& node) {
  TreeResult r = Error(line, std::move(why));
  r.has_box = true;
  r.box = node.state;
  r.parameters = node.parameters;
  return r;
}

// The bounds of component dim (1 angle, 2 velocity, 3 damping, 4 forcing).
double& Lower(Node& n, int dim) {
  switch (dim) {
    case 1: return n.state.x_lo;
    case 2: return n.state.y_lo;
    case 3: return n.parameters.damping.lo;
    default: return n.parameters.forcing.lo;
  }
}
double& Upper(Node& n, int dim) {
  switch (dim) {
    case 1: return n.state.x_hi;
    case 2: return n.state.y_hi;
    case 3: return n.parameters.damping.hi;
    default: return n.parameters.forcing.hi;
  }
}

}  // namespace

TreeResult WalkTree(const Certificate& c) {
  const Node root{c.root, c.parameters};
  if (!SameBox(c.root, StartingBox())) {
    return Error(c.root_line, "the root is not the starting box [0, 6.28] x [-2, 2]", root);
  }
  TreeResult result;
  // Boxes still waiting for their record, the next one on top. A cut
  // replaces its box by its lower half and, on top, its upper half, so the
  // records are matched to boxes in pre-order with the upper half first.
  std::vector<Node> pending{root};
  std::vector<long> parents;  // of each node
  for (const Record& r : c.records) {
    if (pending.empty()) return Error(r.line, "record after the tree is complete");
    Node node = pending.back();
    pending.pop_back();
    const long index = static_cast<long>(result.nodes.size());
    result.nodes.push_back(Subtree{node.state, node.parameters, result.leaves.size(), 0});
    parents.push_back(node.parent);
    if (!r.cut) {
      for (long n = index; n >= 0; n = parents[static_cast<size_t>(n)]) ++result.nodes[static_cast<size_t>(n)].leaf_count;
      result.leaves.push_back(Leaf{r.line, node.state, r.claim, node.parameters});
      continue;
    }
    if (r.dim < 1 || r.dim > (c.version == 1 ? 2 : 4)) {
      return Error(r.line, "a cut on component " + std::to_string(r.dim) + " in a version " +
                               std::to_string(c.version) + " certificate", node);
    }
    if (!(Lower(node, r.dim) < r.value && r.value < Upper(node, r.dim))) {
      return Error(r.line, "the split value " + HexOf(r.value) + " is not strictly inside component " +
                               std::to_string(r.dim) + " of the box", node);
    }
    Node lower = node, upper = node;
    lower.parent = upper.parent = index;
    Upper(lower, r.dim) = r.value;
    Lower(upper, r.dim) = r.value;
    pending.push_back(lower);
    pending.push_back(upper);
    ++result.cuts;
  }
  if (static_cast<long long>(c.records.size()) != c.declared_count) {
    return Error(c.end_line, "the end line counts " + std::to_string(c.declared_count) +
                                 " records, the file has " + std::to_string(c.records.size()));
  }
  if (!pending.empty()) {
    return Error(c.end_line, "the tree is incomplete: " + std::to_string(pending.size()) +
                                 " boxes have no record", pending.back());
  }
  result.ok = true;
  return result;
}

std::vector<Subtree> SubtreesOfAtMost(const TreeResult& tree, size_t max_leaves) {
  std::vector<Subtree> out;
  size_t next_leaf = 0;  // the first leaf not yet in a subtree taken
  for (const Subtree& node : tree.nodes) {
    // In pre-order the first node at or below the limit that starts at the next leaf is the
    // largest one there.
    if (node.first_leaf == next_leaf && node.leaf_count <= max_leaves && node.leaf_count > 0) {
      out.push_back(node);
      next_leaf += node.leaf_count;
    }
  }
  return out;
}

}  // namespace check
