/*
 * Gathers walked nodes into a batch of leaves and picks the box to map first for each leaf. Add
 * takes cut nodes and leaves alike until it reports a full batch; Take then chooses the ancestors,
 * from hints or by subtree size, and resets the per-batch state. Parents are sought only within
 * the batch, so a node whose parent left with an earlier batch counts as a root.
 */
#include "check/leaf_batches.h"

namespace check {

bool BatchBuilder::Add(const Record& r, const WalkedNode& node) {
  const long position = static_cast<long>(nodes_.size());
  const auto parent = node_at_.find(node.parent);
  nodes_.push_back(Subtree{node.state, node.parameters, leaves_.size(), 0});
  parent_in_batch_.push_back(parent == node_at_.end() ? -1 : parent->second);
  if (r.cut) {
    node_at_[node.index] = position;
    return false;
  }
  // Counts the leaf in its own node and in each ancestor within the batch; first_leaf and
  // leaf_count describe a run only if a subtree's leaves arrive consecutively.
  for (long n = position; n >= 0; n = parent_in_batch_[static_cast<size_t>(n)]) {
    ++nodes_[static_cast<size_t>(n)].leaf_count;
  }
  leaves_.push_back(Leaf{r.line, node.state, r.claim, node.parameters, r.affine});
  hint_of_.push_back(node);
  leaf_mapped_.push_back(r.mapped);
  return leaves_.size() >= rules_.batch_leaves;
}

void BatchBuilder::ChooseBySubtrees(LeafBatch* batch) const {
  for (const Subtree& s : SubtreesOfAtMost(nodes_, rules_.ancestor_leaves)) {
    // Mapping the root of a one-leaf subtree saves nothing over mapping the leaf, which stays at
    // -1.
    if (s.leaf_count < 2) continue;
    const int at = static_cast<int>(batch->ancestors.size());
    batch->ancestors.push_back(s);
    for (size_t i = s.first_leaf; i < s.first_leaf + s.leaf_count; ++i) batch->ancestor_of[i] = at;
  }
}

LeafBatch BatchBuilder::Take() {
  LeafBatch batch;
  batch.first_leaf = leaves_before_;
  batch.ancestor_of.assign(leaves_.size(), -1);
  if (rules_.use_hints) {
    std::unordered_map<long long, int> ancestor_at;
    for (size_t i = 0; i < leaves_.size(); ++i) {
      const WalkedNode& h = hint_of_[i];
      if (leaf_mapped_[i] || h.mapped_ancestor < 0) continue;
      const auto [it, fresh] = ancestor_at.emplace(h.mapped_ancestor, static_cast<int>(batch.ancestors.size()));
      if (fresh) batch.ancestors.push_back(Subtree{h.ancestor_state, h.ancestor_parameters, 0, 0});
      batch.ancestor_of[i] = it->second;
    }
  } else {
    ChooseBySubtrees(&batch);
  }
  // Must precede the move, after which the size of leaves_ is unspecified.
  leaves_before_ += static_cast<long long>(leaves_.size());
  batch.leaves = std::move(leaves_);
  leaves_.clear();
  hint_of_.clear();
  leaf_mapped_.clear();
  nodes_.clear();
  parent_in_batch_.clear();
  node_at_.clear();
  return batch;
}

}  // namespace check
