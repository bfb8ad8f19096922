#include "proof/refutation.h"

#include <array>
#include <ostream>
#include <streambuf>
#include <vector>

#include "catalogue/refutation_forms.h"
#include "flow/flow_map.h"
#include "flow/flow_streams.h"
#include "flow/solution.h"
#include "proof/parameter_area.h"
#include "proof/witness_search.h"

namespace {

// Candidates verified over the whole parameter box before giving up.
constexpr int kCandidates = 6;
// A parameter box whose image of the witness is too wide is halved, in the
// parameter that widens the image more, at most this many levels deep.
constexpr int kParameterSplits = 6;

// Swallows the flow map's text.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

// The images of the witness for every parameter of p surely violate the
// Consequence: the image for the whole box, or else (splits left) the images
// for each half. `image` becomes the hull of the images that decided.
bool ViolatedOver(const RefutationForms& forms, const SearchingArea& witness, const PendulumParameters& p,
                  int splits, SearchingArea& image) {
  const SearchingArea mapped = MapWithParameters(WithParameters(witness, p), 1, 0);
  const bool violated = Dimension(mapped) == 2 && forms.sure_violation(mapped);
  Solutions.clear();
  if (violated) {
    image = Dimension(image) == 2 ? SearchingArea(Hull(image(1), mapped(1)), Hull(image(2), mapped(2))) : mapped;
    return true;
  }
  const bool can_cut = !IsThin(p.damping) || !IsThin(p.forcing);
  if (splits == 0 || !can_cut) return false;
  const std::array<double, 4> widening = LatestWidening();  // infinite after a failed map
  const bool damping = !IsThin(p.damping) && (IsThin(p.forcing) || widening[2] >= widening[3]);
  PendulumParameters lower, upper;
  HalveParameters(p, damping, lower, upper);
  return ViolatedOver(forms, witness, lower, splits - 1, image) &&
         ViolatedOver(forms, witness, upper, splits - 1, image);
}

}  // namespace

void HalveParameters(const PendulumParameters& p, bool damping, PendulumParameters& lower,
                     PendulumParameters& upper) {
  lower = upper = p;
  const INTERVAL& x = damping ? p.damping : p.forcing;
  const double mid = Mid(x);
  (damping ? lower.damping : lower.forcing) = INTERVAL(x.inf, mid);
  (damping ? upper.damping : upper.forcing) = INTERVAL(mid, x.sup);
}

Refutation VerifyWitness(const std::string& statement, const SearchingArea& witness,
                         const PendulumParameters& parameters) {
  Refutation result;
  const RefutationForms* forms = RefutationFormsOf(statement);
  if (forms == nullptr || forms->sure_violation == nullptr || Dimension(witness) != 2) return result;
  if (!forms->sure_condition(witness)) return result;
  NullBuffer null_buffer;
  std::ostream quiet(&null_buffer);
  const FlowStreamRedirect redirect(quiet, quiet);
  SearchingArea image;
  if (!ViolatedOver(*forms, witness, parameters, kParameterSplits, image)) return result;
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
