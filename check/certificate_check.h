// Verifies one certificate as a stream: a first reading checks its text and
// its tree; a second hands batches of consecutive leaves to parallel tasks and
// forgets them once counted, so memory is bounded by the tree's depth and the
// number of batches in flight, not by the number of leaves.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/figures.h"
#include "check/flow_image.h"
#include "check/leaf_check.h"
#include "check/line_source.h"
#include "check/statement.h"

namespace check {

// Mismatch: a readable certificate for another parameter box than the one
// asked for (a question not asked of it, not a broken proof).
enum class Outcome { Verified, Rejected, Unreadable, Mismatch };

// A leaf that needed splitting further, with the checker's image of it.
struct ExplainedLeaf {
  int line = 0;
  DoubleBox box{0, 0, 0, 0};
  ParameterBox parameters;
  int extra_pieces = 0;
  LeafFailure whole_leaf;
};

struct CertificateOutcome {
  Outcome outcome = Outcome::Unreadable;
  std::optional<Statement> statement;
  int version = 0;          // when readable
  std::string program;      // the "program" line of version 3
  ParameterBox parameters;  // of the certificate, when readable
  // The first offending record, when not verified, with its box (state and
  // parameters) if it has one.
  int line = 0;
  std::string why;
  bool has_box = false;
  DoubleBox box{0, 0, 0, 0};
  ParameterBox box_parameters;
  // Counts, complete when verified.
  long long leaves = 0;
  long long by_condition = 0;    // leaves on which the Condition holds nowhere
  long long by_consequence = 0;  // leaves settled through the image
  long long on_ancestor = 0;     // of them, those settled on an ancestor's image restricted to them
  long long split_leaves = 0;    // leaves that needed splitting further
  long long extra_pieces = 0;    // boxes made by that splitting
  long long parameter_pieces = 0;  // those of them made by halving a parameter
  long long affine = 0;          // leaves read as "leaf affine"
  long long mapped_hints = 0;    // records with the " mapped" hint
  long long maps = 0;            // integrations the checker made
  double seconds = 0;            // wall time
  std::vector<ExplainedLeaf> explained;  // in file order, with settings.leaf.explain
};

struct CheckSettings {
  LeafSettings leaf;
  // The parameter box asked for: a version 2 or 3 certificate's parameters
  // line must be exactly this box, and a version 1 certificate holds only for
  // the default box; otherwise the outcome is a Mismatch. Without it each
  // certificate is verified for the box it holds.
  std::optional<ParameterBox> parameters;
  // Use the " mapped" hints of version 3 to choose the images to make.
  bool use_hints = true;
  size_t batch_leaves = 512;
};

CertificateOutcome CheckCertificate(const LineSourceOpener& open, const PeriodMapFunction& map,
                                    const CheckSettings& settings);
CertificateOutcome CheckCertificate(const std::string& text, const PeriodMapFunction& map,
                                    const CheckSettings& settings);


}  // namespace check
