#include "check/leaf_check.h"

#include <cmath>

#include "check/conditions.h"
#include "check/consequences.h"

namespace check {

namespace {

ExactBox Exact(const DoubleBox& b) { return ExactBoxOf(b.x_lo, b.x_hi, b.y_lo, b.y_hi); }

bool WellFormed(const Bounds& b) { return std::isfinite(b.lo) && std::isfinite(b.hi) && b.lo <= b.hi; }

Verdict ConsequenceOnBox(Statement statement, const DoubleBox& box, const PeriodMapFunction& map,
                         LeafFailure* failure) {
  const MapImage image = map(Bounds{box.x_lo, box.x_hi}, Bounds{box.y_lo, box.y_hi},
                             statement == Statement::Cond4);
  if (failure) {
    failure->angle = image.angle;
    failure->velocity = image.velocity;
  }
  if (!image.ok) return Verdict{false, "the flow map gave no image: " + image.why};
  if (!WellFormed(image.angle) || !WellFormed(image.velocity)) {
    return Verdict{false, "the flow map gave a malformed image"};
  }
  // The box alone settles most leaves; the polygon (box ∩ zonotope) is built
  // only for the others.
  const ExactBox image_box = ExactBoxOf(image.angle.lo, image.angle.hi, image.velocity.lo, image.velocity.hi);
  const Verdict on_box = ConsequenceHolds(statement, RegionOfBox(image_box), image.steps);
  if (on_box.holds || !image.has_zonotope) return on_box;
  ImageRegion region;
  std::string why;
  if (!RegionOfImage(image, &region, &why)) return Verdict{false, why};
  return ConsequenceHolds(statement, region, image.steps);
}

// Halves the box along its wider side at a double strictly inside it; false
// when no such double exists.
bool Halve(const DoubleBox& box, DoubleBox* lower, DoubleBox* upper) {
  const bool along_angle = box.x_hi - box.x_lo >= box.y_hi - box.y_lo;
  const double lo = along_angle ? box.x_lo : box.y_lo;
  const double hi = along_angle ? box.x_hi : box.y_hi;
  const double mid = lo + (hi - lo) / 2;
  if (!(lo < mid && mid < hi)) return false;
  *lower = box;
  *upper = box;
  (along_angle ? lower->x_hi : lower->y_hi) = mid;
  (along_angle ? upper->x_lo : upper->y_lo) = mid;
  return true;
}

// The Consequence on every part of the box on which the Condition may hold.
// `failure`, when given, receives the image of the box itself and why the
// Consequence failed on it.
Verdict Establish(Statement statement, const DoubleBox& box, const PeriodMapFunction& map, int depth_left,
                  int* extra_pieces, LeafFailure* failure) {
  Verdict whole = ConsequenceOnBox(statement, box, map, failure);
  if (failure) failure->why = whole.why;
  if (whole.holds || depth_left == 0) return whole;
  DoubleBox halves[2];
  if (!Halve(box, &halves[0], &halves[1])) return whole;
  *extra_pieces += 2;
  for (const DoubleBox& half : halves) {
    if (!ConditionMayHold(statement, Exact(half))) continue;
    const Verdict part = Establish(statement, half, map, depth_left - 1, extra_pieces, nullptr);
    if (!part.holds) return part;
  }
  return Verdict{true, ""};
}

}  // namespace

LeafOutcome VerifyLeaf(Statement statement, const Leaf& leaf, const PeriodMapFunction& map,
                       const LeafSettings& settings) {
  LeafOutcome out;
  const bool condition = ConditionMayHold(statement, Exact(leaf.box));
  if (!condition) {
    out.ok = true;
    out.condition_missed = true;
    return out;
  }
  if (leaf.claim == Claim::Condition) {
    out.why = "marked \"leaf condition\", but " + ConditionText(statement);
    return out;
  }
  LeafFailure whole_leaf;
  const Verdict v = Establish(statement, leaf.box, map, settings.max_split_depth, &out.extra_pieces,
                              settings.explain ? &whole_leaf : nullptr);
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
