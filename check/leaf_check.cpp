#include "check/leaf_check.h"

#include <cmath>

#include "check/conditions.h"
#include "check/consequences.h"

namespace check {

namespace {

ExactBox Exact(const DoubleBox& b) { return ExactBoxOf(b.x_lo, b.x_hi, b.y_lo, b.y_hi); }

bool WellFormed(const Bounds& b) { return std::isfinite(b.lo) && std::isfinite(b.hi) && b.lo <= b.hi; }

// A box of the four components: the state box and the parameter box.
struct Piece {
  DoubleBox state;
  ParameterBox parameters;
};

// The Consequence on an image of the piece: on its box first, then on box ∩ zonotope.
Verdict ConsequenceOnImage(Statement statement, const MapImage& image, const std::vector<TrajectoryPiece>& steps) {
  if (!image.ok) return Verdict{false, "the flow map gave no image: " + image.why};
  if (!WellFormed(image.angle) || !WellFormed(image.velocity)) {
    return Verdict{false, "the flow map gave a malformed image"};
  }
  // The box alone settles most leaves; the polygon (box ∩ zonotope) is built
  // only for the others.
  const ExactBox image_box = ExactBoxOf(image.angle.lo, image.angle.hi, image.velocity.lo, image.velocity.hi);
  const Verdict on_box = ConsequenceHolds(statement, RegionOfBox(image_box), steps);
  if (on_box.holds || !image.has_zonotope) return on_box;
  ImageRegion region;
  std::string why;
  if (!RegionOfImage(image, &region, &why)) return Verdict{false, why};
  return ConsequenceHolds(statement, region, steps);
}

Verdict ConsequenceOnBox(Statement statement, const Piece& piece, const PeriodMapFunction& map,
                         MapImage* image_out, LeafFailure* failure) {
  const DoubleBox& box = piece.state;
  MapImage& image = *image_out;
  image = map(Bounds{box.x_lo, box.x_hi}, Bounds{box.y_lo, box.y_hi}, piece.parameters,
              statement == Statement::Cond4);
  if (failure) {
    failure->angle = image.angle;
    failure->velocity = image.velocity;
  }
  return ConsequenceOnImage(statement, image, image.steps);
}

// The Consequence on the ancestor's image restricted to the leaf; false when
// the ancestor cannot be restricted or the restriction is too wide.
bool HoldsOnAncestor(Statement statement, const Leaf& leaf, const MapImage& ancestor) {
  if (!ancestor.ok || !ancestor.restricted) return false;
  const InputBox part{Bounds{leaf.box.x_lo, leaf.box.x_hi}, Bounds{leaf.box.y_lo, leaf.box.y_hi}, leaf.parameters};
  MapImage restricted;
  if (!ancestor.restricted(part, &restricted)) return false;
  return ConsequenceOnImage(statement, restricted, ancestor.steps).holds;
}

// Halves the interval at a double strictly inside it; false when no such
// double exists.
bool HalveBounds(Bounds* lower, Bounds* upper) {
  const double lo = lower->lo, hi = lower->hi;
  const double mid = lo + (hi - lo) / 2;
  if (!(lo < mid && mid < hi)) return false;
  lower->hi = mid;
  upper->lo = mid;
  return true;
}

// The parameter component (0 damping, 1 forcing) that widens the image most,
// when one of them widens it more than each state component; -1 otherwise.
int WidestParameter(const MapImage& image) {
  if (!image.has_shares) return -1;
  const std::array<double, 4>& s = image.shares;
  const int parameter = s[3] > s[2] ? 1 : 0;
  const double share = s[2 + parameter];
  return share > s[0] && share > s[1] ? parameter : -1;
}

// Splits the piece in two: along the parameter that widens the image most
// (as the map reports it), else along the wider side of the state box, the
// rule for point parameters. False when the state side has no double
// strictly inside it. `in_parameters` tells which was halved.
bool Halve(const Piece& piece, const MapImage& image, Piece* lower, Piece* upper, bool* in_parameters) {
  *lower = piece;
  *upper = piece;
  *in_parameters = false;
  const int parameter = WidestParameter(image);
  if (parameter >= 0) {
    Bounds& lo = parameter == 0 ? lower->parameters.damping : lower->parameters.forcing;
    Bounds& hi = parameter == 0 ? upper->parameters.damping : upper->parameters.forcing;
    if (HalveBounds(&lo, &hi)) {
      *in_parameters = true;
      return true;
    }
    *lower = piece;
    *upper = piece;
  }
  const DoubleBox& box = piece.state;
  const bool along_angle = box.x_hi - box.x_lo >= box.y_hi - box.y_lo;
  Bounds lo = along_angle ? Bounds{box.x_lo, box.x_hi} : Bounds{box.y_lo, box.y_hi};
  Bounds hi = lo;
  if (!HalveBounds(&lo, &hi)) return false;
  (along_angle ? lower->state.x_hi : lower->state.y_hi) = lo.hi;
  (along_angle ? upper->state.x_lo : upper->state.y_lo) = hi.lo;
  return true;
}

// Pieces made by splitting a leaf further, and how many of them by halving a parameter.
struct Pieces {
  int all = 0, by_parameters = 0, maps = 0;
};

// The Consequence on every part of the box on which the Condition may hold,
// for every parameter of its parameter box. `failure`, when given, receives
// the image of the box itself and why the Consequence failed on it.

Verdict Establish(Statement statement, const Piece& piece, const PeriodMapFunction& map, int depth_left,
                  Pieces* extra_pieces, LeafFailure* failure) {
  MapImage image;
  ++extra_pieces->maps;
  Verdict whole = ConsequenceOnBox(statement, piece, map, &image, failure);
  if (failure) failure->why = whole.why;
  if (whole.holds || depth_left == 0) return whole;
  Piece halves[2];
  bool in_parameters = false;
  if (!Halve(piece, image, &halves[0], &halves[1], &in_parameters)) return whole;
  extra_pieces->all += 2;
  if (in_parameters) extra_pieces->by_parameters += 2;
  for (const Piece& half : halves) {
    if (!ConditionMayHold(statement, Exact(half.state))) continue;
    const Verdict part = Establish(statement, half, map, depth_left - 1, extra_pieces, nullptr);
    if (!part.holds) return part;
  }
  return Verdict{true, ""};
}

}  // namespace

LeafOutcome VerifyLeaf(Statement statement, const Leaf& leaf, const PeriodMapFunction& map,
                       const LeafSettings& settings, const MapImage* ancestor, const bool* condition_may_hold) {
  LeafOutcome out;
  const bool condition = condition_may_hold ? *condition_may_hold : ConditionMayHold(statement, Exact(leaf.box));
  if (!condition) {
    out.ok = true;
    out.condition_missed = true;
    return out;
  }
  if (leaf.claim == Claim::Condition) {
    out.why = "marked \"leaf condition\", but " + ConditionText(statement);
    return out;
  }
  if (ancestor && HoldsOnAncestor(statement, leaf, *ancestor)) {
    out.ok = true;
    out.on_ancestor = true;
    return out;
  }
  LeafFailure whole_leaf;
  Pieces pieces;
  const Verdict v = Establish(statement, Piece{leaf.box, leaf.parameters}, map, settings.max_split_depth, &pieces,
                              settings.explain ? &whole_leaf : nullptr);
  out.extra_pieces = pieces.all;
  out.parameter_pieces = pieces.by_parameters;
  out.maps = pieces.maps;
  out.ok = v.holds;
  if (settings.explain && out.extra_pieces > 0) {
    out.explained = true;
    out.whole_leaf = std::move(whole_leaf);
  }
  if (!v.holds) {
    out.why = v.why;
    if (out.extra_pieces > 0) out.why += " (on a part after splitting the leaf further)";
  }
  return out;
}

}  // namespace check
