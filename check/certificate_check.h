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
  ParameterBox parameters;
  int extra_pieces = 0;
  LeafFailure whole_leaf;
};

struct CertificateOutcome {
  Outcome outcome = Outcome::Unreadable;
  std::optional<Statement> statement;
  int version = 0;          // when readable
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
  double seconds = 0;            // wall time
  std::vector<ExplainedLeaf> explained;  // in file order, with settings.leaf.explain
};

struct CheckSettings {
  LeafSettings leaf;
  // The parameter box the certificates must prove the statements for: a
  // version 2 certificate's parameters line must be exactly this box, and a
  // version 1 certificate holds only for the default box.
  ParameterBox parameters = DefaultParameters();
};

CertificateOutcome CheckCertificate(const std::string& text, const PeriodMapFunction& map,
                                    const CheckSettings& settings);

}  // namespace check
