/*
 * Decides whether a statement's Consequence surely holds for an enclosure of image states. The
 * tests ask whether the enclosure may touch something forbidden or lies wholly inside an open
 * region, so a failure means "not proved" and carries its reason. Cond11 to Cond23 go through
 * RegionConsequence and Cond31 to Cond33 through CurvesConsequence, both on copies of the image
 * moved by whole turns. Cond4 is settled by the image alone if it misses L, M and R, and otherwise
 * by the trajectory pieces.
 */
#include "check/consequences.h"

#include <cmath>

#include "check/figures.h"
#include "check/image_region.h"
#include "check/two_pi.h"

namespace check {

namespace {

// to_string already writes a minus sign, so only the plus is added: 1 gives "+1 turn", -1 gives
// "-1 turn", 2 gives "+2 turns".
std::string Turns(int k) {
  if (k == 0) return "the image";
  return std::string("the image moved by ") + (k > 0 ? "+" : "") + std::to_string(k) +
         (k == 1 || k == -1 ? " turn" : " turns");
}

Verdict Fails(std::string why) { return Verdict{false, std::move(why)}; }
Verdict Holds() { return Verdict{true, ""}; }

// No point of the image moved by k, k in {0, -1, +1}, lies in any of `quads`.
Verdict MissesQuads(const ImageRegion& image, const std::vector<const Quad*>& quads) {
  for (int k : {0, -1, 1}) {
    const ImageRegion moved = MovedByTurns(image, k);
    for (const Quad* q : quads) {
      if (RegionMeetsConvexPolygon(moved, q->Corners())) return Fails(Turns(k) + " may meet " + q->name);
    }
  }
  return Holds();
}

// Pointers to the elements are kept after the loop, so StripQuads must return a reference to
// storage that outlasts them.
std::vector<const Quad*> AllFive() {
  std::vector<const Quad*> quads;
  for (const Quad& q : StripQuads()) quads.push_back(&q);
  return quads;
}

// Statements 1 and 2: the image misses the strip at -1, 0, +1 turns; moved
// by k1 it lies in H1 ∩ H2; moved by k2 in (H3 ∩ H4) ∪ H5 (open half-planes).
struct RegionStatement {
  int k1, k2;
  DirectedLine h1, h2, h3, h4, h5;
  // In the order of h1 to h5; a failure message picks its text by that position.
  const char* names[5];
};

RegionStatement RegionFor(Statement s) {
  const Figures& f = TheFigures();
  const bool first = s == Statement::Cond11 || s == Statement::Cond12 || s == Statement::Cond13;
  // k1 is 1 for Cond11 and Cond21, 0 for Cond12 and Cond22, -1 for Cond13 and Cond23. The first
  // group uses k2 = k1 + 1, so Cond11 tests at 1 and 2 turns; the second uses k2 = k1, so Cond23
  // tests at -1 both times.
  int k1 = 0;
  if (s == Statement::Cond11 || s == Statement::Cond21) k1 = 1;
  if (s == Statement::Cond13 || s == Statement::Cond23) k1 = -1;
  if (first) {
    return RegionStatement{k1,
                           k1 + 1,
                           {f.d2, f.u},
                           {f.o, f.b2},
                           {f.p_below, f.p},
                           {f.p, f.v},
                           {f.v, f.v_above},
                           {"left of D2", "left of B2", "right of P", "below the line P-V",
                            "right of V"}};
  }
  // The same lines with their points exchanged, which selects the opposite half-planes. The lines
  // at V and P also trade places between h3 and h5, and the names follow.
  return RegionStatement{k1,
                         k1,
                         {f.u, f.d2},
                         {f.b2, f.o},
                         {f.v_above, f.v},
                         {f.v, f.p},
                         {f.p, f.p_below},
                         {"right of D2", "right of B2", "left of V", "above the line P-V",
                          "left of P"}};
}

Verdict RegionConsequence(Statement s, const ImageRegion& image) {
  const Verdict strip = MissesQuads(image, AllFive());
  if (!strip.holds) return strip;
  const RegionStatement r = RegionFor(s);
  const ImageRegion first = MovedByTurns(image, r.k1);
  if (!RegionInOpenHalfPlane(first, r.h1)) return Fails(Turns(r.k1) + " is not surely " + r.names[0]);
  if (!RegionInOpenHalfPlane(first, r.h2)) return Fails(Turns(r.k1) + " is not surely " + r.names[1]);
  const ImageRegion second = MovedByTurns(image, r.k2);
  // The union needs a single test: an image partly in H3 ∩ H4 and partly in H5 is acceptable, but
  // would fail a separate test of either part.
  if (!RegionInUnion(second, {r.h3, r.h4}, r.h5)) {
    return Fails(Turns(r.k2) + " is not surely (" + r.names[2] + " and " + r.names[3] + ") or " +
                 r.names[4]);
  }
  return Holds();
}

// Statement 3: moved by k, the image misses the long sides AB and CD of all
// five quadrilaterals, the segment V-P, the rays below P and above V (also at
// k + 1), above B2 and below D2.
Verdict CurvesConsequence(Statement s, const ImageRegion& image) {
  const Figures& f = TheFigures();
  // k is 1 for Cond31, 0 for Cond32 and -1 for Cond33, so the second copy lies at 2, 1 and 0
  // turns.
  const int k = s == Statement::Cond31 ? 1 : (s == Statement::Cond32 ? 0 : -1);
  const ImageRegion here = MovedByTurns(image, k);
  const ImageRegion next = MovedByTurns(image, k + 1);
  for (const Quad& q : StripQuads()) {
    if (RegionMeetsSegment(here, q.a, q.b)) return Fails(Turns(k) + " may meet side AB of " + q.name);
    if (RegionMeetsSegment(here, q.c, q.d)) return Fails(Turns(k) + " may meet side CD of " + q.name);
  }
  const std::pair<const ImageRegion*, int> both[] = {{&here, k}, {&next, k + 1}};
  for (const auto& [moved, turns] : both) {
    const ImageRegion& box = *moved;
    if (RegionMeetsSegment(box, f.v, f.p)) return Fails(Turns(turns) + " may meet the segment V-P");
    if (RegionMeetsVerticalRay(box, f.p, true)) return Fails(Turns(turns) + " may meet the ray below P");
    if (RegionMeetsVerticalRay(box, f.v, false)) return Fails(Turns(turns) + " may meet the ray above V");
  }
  if (RegionMeetsVerticalRay(here, f.b2, false)) return Fails(Turns(k) + " may meet the ray above B2");
  if (RegionMeetsVerticalRay(here, f.d2, true)) return Fails(Turns(k) + " may meet the ray below D2");
  return Holds();
}

// NaN must be kept out: its comparisons are false, so a piece with such a bound would slip through
// the tests for forbidden states.
bool WellFormed(const Bounds& b) { return std::isfinite(b.lo) && std::isfinite(b.hi) && b.lo <= b.hi; }

}  // namespace

Verdict TrajectoryStaysClear(const std::vector<TrajectoryPiece>& steps) {
  if (steps.empty()) return Fails("no trajectory enclosure was given");
  // The pieces must cover [0, 2*pi]: the first starts at or before 0, each
  // starts no later than the cover reached so far, the cover ends at or after 2*pi.
  double reached = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    const TrajectoryPiece& s = steps[i];
    if (!WellFormed(s.time) || !WellFormed(s.angle) || !WellFormed(s.velocity)) {
      return Fails("trajectory piece " + std::to_string(i + 1) + " is not a well-formed box");
    }
    if (s.time.lo > reached) {
      return Fails("the trajectory pieces leave a gap in time before piece " + std::to_string(i + 1));
    }
    // The first piece sets the cover even if it ends before 0: after [-1, -0.5] a piece starting
    // at 0 leaves a gap. Later pieces can only extend it: [0, 3], [1, 2], [3, 7] give 3, 3, 7.
    if (i == 0 || s.time.hi > reached) reached = s.time.hi;
  }
  // Compared as exact rationals with the upper bound of 2*pi, so rounding cannot make a short
  // cover look complete.
  if (Rational(reached) < TwoPi().hi) return Fails("the trajectory pieces end before t = 2*pi");
  for (size_t i = 0; i < steps.size(); ++i) {
    const Bounds& a = steps[i].angle;
    const Bounds& w = steps[i].velocity;
    const std::string piece = "trajectory piece " + std::to_string(i + 1);
    // A piece touching angle 0 passes only if its velocity is entirely negative: [-0.5, -0.2]
    // passes, [-0.5, 0] fails.
    if (a.lo <= 0.0 && a.hi >= 0.0 && w.hi >= 0.0) {
      return Fails(piece + " may reach angle 0 with velocity >= 0");
    }
    if (a.lo < -6.28) return Fails(piece + " may reach an angle below -6.28");
    if (a.hi > 12.56) return Fails(piece + " may reach an angle above 12.56");
    // The angle interval is open: [6.29, 7] passes with any velocity, while [6.2, 6.285] needs a
    // velocity that is entirely positive.
    if (a.lo < 6.29 && a.hi > 6.28 && w.lo <= 0.0) {
      return Fails(piece + " may reach an angle in (6.28, 6.29) with velocity <= 0");
    }
  }
  return Holds();
}

Verdict ConsequenceHolds(Statement statement, const ExactBox& image,
                         const std::vector<TrajectoryPiece>& steps) {
  return ConsequenceHolds(statement, RegionOfBox(image), steps);
}

Verdict ConsequenceHolds(Statement statement, const ImageRegion& image,
                         const std::vector<TrajectoryPiece>& steps) {
  switch (statement) {
    case Statement::Cond11:
    case Statement::Cond12:
    case Statement::Cond13:
    case Statement::Cond21:
    case Statement::Cond22:
    case Statement::Cond23: return RegionConsequence(statement, image);
    case Statement::Cond31:
    case Statement::Cond32:
    case Statement::Cond33: return CurvesConsequence(statement, image);
    case Statement::Cond4: {
      // The pieces are looked at only if this fails, so they may be empty when the image misses
      // the three quadrilaterals.
      const Verdict away = MissesQuads(image, {&QuadL(), &QuadM(), &QuadR()});
      if (away.holds) return away;
      const Verdict clear = TrajectoryStaysClear(steps);
      if (clear.holds) return clear;
      // Either test would have been enough, so the reason names both failures.
      return Fails(away.why + ", and " + clear.why);
    }
  }
  return Fails("unknown statement");
}

}  // namespace check
