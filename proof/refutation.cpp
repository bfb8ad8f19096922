#include "proof/refutation.h"

#include <ostream>
#include <streambuf>
#include <vector>

#include "catalogue/refutation_forms.h"
#include "flow/flow_map.h"
#include "flow/flow_streams.h"
#include "flow/solution.h"
#include "proof/witness_search.h"

namespace {

// Candidates verified over the whole parameter box before giving up.
constexpr int kCandidates = 6;

// Swallows the flow map's text.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

SearchingArea WithParameters(const SearchingArea& state, const PendulumParameters& p) {
  INTERVAL_VECTOR box(4);
  box(1) = state(1);
  box(2) = state(2);
  box(3) = p.damping;
  box(4) = p.forcing;
  return SearchingArea(box);
}

}  // namespace

Refutation VerifyWitness(const std::string& statement, const SearchingArea& witness,
                         const PendulumParameters& parameters) {
  Refutation result;
  const RefutationForms* forms = RefutationFormsOf(statement);
  if (forms == nullptr || forms->sure_violation == nullptr || Dimension(witness) != 2) return result;
  if (!forms->sure_condition(witness)) return result;
  NullBuffer null_buffer;
  std::ostream quiet(&null_buffer);
  const FlowStreamRedirect redirect(quiet, quiet);
  const SearchingArea image = MapWithParameters(WithParameters(witness, parameters), 1, 0);
  const bool violated = Dimension(image) == 2 && forms->sure_violation(image);
  Solutions.clear();
  if (!violated) return result;
  result.found = true;
  result.witness = witness;
  result.image = image;
  return result;
}

Refutation RefuteStatement(const std::string& statement, const PendulumParameters& parameters,
                           const SearchingArea* hint) {
  const RefutationForms* forms = RefutationFormsOf(statement);
  if (forms == nullptr || forms->sure_violation == nullptr) return Refutation{};
  const double damping = Mid(parameters.damping);
  const double forcing = Mid(parameters.forcing);
  for (const WitnessCandidate& c : WitnessCandidates(*forms, damping, forcing, kCandidates, hint)) {
    Refutation r = VerifyWitness(statement, WitnessBox(c.angle, c.velocity), parameters);
    if (r.found) return r;
  }
  return Refutation{};
}
