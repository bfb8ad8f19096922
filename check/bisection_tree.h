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
};

// A node of the tree with the leaves below it: leaves[first_leaf, first_leaf + leaf_count)
// (pre-order keeps them consecutive).
struct Subtree {
  DoubleBox box{0, 0, 0, 0};
  ParameterBox parameters;
  size_t first_leaf = 0, leaf_count = 0;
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

// The root must be the starting box (its parameters those of the
// certificate); every cut must split its box at a value strictly inside the
// cut component, state or parameter; the records must form exactly one
// complete tree in pre-order (upper half first) and their number must match
// the end line. Then the leaves tile the root, each box appearing once.
TreeResult WalkTree(const Certificate& certificate);

// The largest subtrees with at most `max_leaves` leaves, in order: they tile the leaves.
std::vector<Subtree> SubtreesOfAtMost(const TreeResult& tree, size_t max_leaves);

}  // namespace check
