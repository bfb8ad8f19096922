// Rebuilds the boxes of a certificate's bisection tree and checks that they
// tile the starting box times the certificate's parameter box.
#pragma once

#include <string>
#include <vector>

#include "check/certificate.h"

namespace check {

struct Leaf {
  int line = 0;
  DoubleBox box{0, 0, 0, 0};  // the state components (angle, velocity)
  Claim claim = Claim::Condition;
  ParameterBox parameters = DefaultParameters();  // the parameter components (damping, forcing)
  bool affine = false;  // read as "leaf affine"
};

// A node of the tree with the leaves below it: leaves[first_leaf, first_leaf + leaf_count)
// (pre-order keeps them consecutive).
struct Subtree {
  DoubleBox box{0, 0, 0, 0};
  ParameterBox parameters;
  size_t first_leaf = 0, leaf_count = 0;
};

// The box a record belongs to, as the walk rebuilds it.
struct WalkedNode {
  long long index = 0;    // of the record, from 0
  long long parent = -1;  // index of the cut that made the box; -1 for the root
  DoubleBox state{0, 0, 0, 0};
  ParameterBox parameters;
  // The nearest ancestor whose record carries the " mapped" hint (-1: none), and its box.
  long long mapped_ancestor = -1;
  DoubleBox ancestor_state{0, 0, 0, 0};
  ParameterBox ancestor_parameters;
};

// The walk one record at a time, keeping only the boxes still waiting for
// their record (at most one more than the tree's depth). The root must be
// the starting box (its parameters those of the certificate); every cut must
// split its box at a value strictly inside the cut component, state or
// parameter; the records must form exactly one complete tree in pre-order
// (upper half first) and their number must match the end line. Then the
// leaves tile the root, each box appearing once.
class TreeWalker {
 public:
  explicit TreeWalker(const Certificate& header);
  // Checks the root; false with the error set.
  bool Start();
  // Matches the record to its box; false with the error set.
  bool Add(const Record& record, WalkedNode* node);
  // After the end line (read into `ended`): the count and the completeness.
  bool Finish(const Certificate& ended);

  long long records() const { return records_; }
  long long cuts() const { return cuts_; }
  int error_line = 0;
  std::string error;
  bool has_box = false;  // the error belongs to a box: this one
  DoubleBox box{0, 0, 0, 0};
  ParameterBox parameters;

 private:
  bool Fail(int line, std::string why, const WalkedNode* node);
  int version_;
  DoubleBox root_;
  ParameterBox root_parameters_;
  int root_line_;
  std::vector<WalkedNode> pending_;  // the next box on top
  long long records_ = 0, cuts_ = 0;
};

struct TreeResult {
  bool ok = false;
  std::vector<Leaf> leaves;
  int cuts = 0;
  std::vector<Subtree> nodes;  // every record's box, in pre-order
  // When !ok: the offending line, why, and the box of that record if it has one.
  int error_line = 0;
  std::string error;
  bool has_box = false;
  DoubleBox box{0, 0, 0, 0};
  ParameterBox parameters;
};

// The whole walk of a certificate read in full, with every leaf and node.
TreeResult WalkTree(const Certificate& certificate);

// The largest subtrees with at most `max_leaves` leaves, in order: they tile the leaves.
std::vector<Subtree> SubtreesOfAtMost(const TreeResult& tree, size_t max_leaves);
std::vector<Subtree> SubtreesOfAtMost(const std::vector<Subtree>& nodes, size_t max_leaves);

}  // namespace check
