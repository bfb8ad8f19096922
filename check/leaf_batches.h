// Cuts the stream of a certificate's records into batches of consecutive
// leaves, each leaf with the ancestor whose image it is tried on first.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "check/bisection_tree.h"

namespace check {

struct LeafBatch {
  long long first_leaf = 0;        // index of its first leaf in the certificate
  std::vector<Leaf> leaves;
  std::vector<Subtree> ancestors;  // boxes to map (their leaf fields unused)
  std::vector<int> ancestor_of;    // per leaf: index into ancestors, or -1 (map the leaf itself)
};

struct BatchRules {
  // Version 3: the " mapped" hints choose the ancestors (each leaf's nearest
  // mapped ancestor; a mapped leaf is mapped itself). Otherwise the largest
  // subtrees of the batch with at most `ancestor_leaves` leaves each share
  // their root.
  bool use_hints = false;
  size_t ancestor_leaves = 16;
  size_t batch_leaves = 512;
};

// Collects the nodes of the walk; memory is bounded by the batch size and the
// tree's depth.
class BatchBuilder {
 public:
  explicit BatchBuilder(const BatchRules& rules) : rules_(rules) {}
  // Adds the node of one record; true when the batch is full.
  bool Add(const Record& record, const WalkedNode& node);
  bool empty() const { return leaves_.empty(); }
  // The batch so far, with its ancestors chosen; a new batch starts.
  LeafBatch Take();

 private:
  void ChooseBySubtrees(LeafBatch* batch) const;
  BatchRules rules_;
  long long leaves_before_ = 0;
  std::vector<Leaf> leaves_;
  // Per leaf: its nearest mapped ancestor (index and box) or -1, and whether it is marked mapped.
  std::vector<WalkedNode> hint_of_;
  std::vector<bool> leaf_mapped_;
  // The batch's nodes, with their leaves in the batch counted, and each
  // node's parent in the batch (-1 outside it).
  std::vector<Subtree> nodes_;
  std::vector<long> parent_in_batch_;
  std::unordered_map<long long, long> node_at_;  // record index -> position in nodes_
};

}  // namespace check
