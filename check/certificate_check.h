// Verifies one certificate: reads it, rebuilds its tree, and checks every
// leaf (in parallel over the leaves).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/figures.h"
#include "check/flow_image.h"
#include "check/leaf_check.h"
#include "check/statement.h"

namespace check {

enum class Outcome { Verified, Rejected, Unreadable };

// A leaf that needed splitting further, with the checker's image of it.
struct ExplainedLeaf {
  int line = 0;
  DoubleBox box{0, 0, 0, 0};
  int extra_pieces = 0;
  LeafFailure whole_leaf;
};

struct CertificateOutcome {
  Outcome outcome = Outcome::Unreadable;
  std::optional<Statement> statement;
  // The first offending record, when not verified.
  int line = 0;
  std::string why;
  bool has_box = false;
  DoubleBox box{0, 0, 0, 0};
  // Counts, complete when verified.
  long long leaves = 0;
  long long by_condition = 0;    // leaves on which the Condition holds nowhere
  long long by_consequence = 0;  // leaves settled through the image
  long long split_leaves = 0;    // leaves that needed splitting further
  long long extra_pieces = 0;    // boxes made by that splitting
  double seconds = 0;            // wall time
  std::vector<ExplainedLeaf> explained;  // in file order, with settings.leaf.explain
};

struct CheckSettings {
  LeafSettings leaf;
};

CertificateOutcome CheckCertificate(const std::string& text, const PeriodMapFunction& map,
                                    const CheckSettings& settings);

}  // namespace check
