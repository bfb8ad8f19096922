// Verifies the claim of one leaf of a certificate.
#pragma once

#include <string>

#include "check/bisection_tree.h"
#include "check/flow_image.h"
#include "check/statement.h"

namespace check {

struct LeafSettings {
  // How many times a leaf whose Consequence the checker cannot establish on
  // the whole box may be halved again (a statement that holds on every part
  // of a box holds on the box).
  int max_split_depth = 12;
  // Keep, for a leaf that needed splitting, its image and why the
  // Consequence failed on the whole leaf.
  bool explain = false;
  // Leaves are first tried on the image of an ancestor node restricted to
  // them: the largest subtrees with at most this many leaves have their root
  // mapped once (1: every leaf is mapped itself).
  int ancestor_leaves = 16;
};

// The checker's image of a whole leaf and the first part of the Consequence
// that it did not establish there.
struct LeafFailure {
  Bounds angle{0, 0}, velocity{0, 0};
  std::string why;
};

struct LeafOutcome {
  bool ok = false;
  bool condition_missed = false;  // settled because the Condition holds nowhere on the box
  bool on_ancestor = false;       // settled on the ancestor's image restricted to the box
  int extra_pieces = 0;           // boxes made by splitting the leaf further
  int parameter_pieces = 0;       // those of them made by halving a parameter
  int maps = 0;                   // integrations made for the leaf
  std::string why;                // when !ok
  bool explained = false;         // with settings.explain and extra_pieces > 0
  LeafFailure whole_leaf;         // when explained
};

// "leaf condition": the Condition must hold nowhere on the box.
// "leaf consequence": wherever the Condition may hold, the Consequence must
// hold on the image enclosure given by `map`, on the box or on the parts of it.
// With `ancestor`, the image of a node above the leaf (with its steps for
// Cond4), the Consequence is tried first on that image restricted to the leaf;
// only when it fails there is the leaf mapped itself.
// `condition_may_hold`, when given, is ConditionMayHold on the leaf's box,
// computed already.
LeafOutcome VerifyLeaf(Statement statement, const Leaf& leaf, const PeriodMapFunction& map,
                       const LeafSettings& settings, const MapImage* ancestor = nullptr,
                       const bool* condition_may_hold = nullptr);

}  // namespace check
