#include "check/refutation_check.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "check/figures.h"
#include "check/report.h"
#include "check/two_pi.h"

namespace check {

namespace {

std::vector<Point> Corners(const ExactBox& box) {
  const std::array<Point, 4> c = CornersOf(box);
  return std::vector<Point>(c.begin(), c.end());
}

// The closed quadrilateral (clockwise corners: inside is right of every side,
// where SideValue >= 0) holds every point.
bool PointsInClosedQuad(const std::vector<Point>& points, const Quad& q) {
  const std::vector<Point> c = q.Corners();
  for (size_t i = 0; i < c.size(); ++i) {
    const DirectedLine side{c[i], c[(i + 1) % c.size()]};
    for (const Point& z : points) {
      if (sgn(SideValue(side, z)) < 0) return false;
    }
  }
  return true;
}

// No point lies in the open right side of the line (every SideValue <= 0).
bool PointsOffOpenSide(const std::vector<Point>& points, const DirectedLine& line) {
  for (const Point& z : points) {
    if (sgn(SideValue(line, z)) > 0) return false;
  }
  return true;
}

// The region holds every image point; either of its two enclosures decides.
template <class Test>
bool RegionSurely(const ImageRegion& r, const Test& test) {
  return test(Corners(r.box)) || (!r.polygon.empty() && test(r.polygon));
}

bool InClosedQuad(const ImageRegion& r, const Quad& q) {
  return RegionSurely(r, [&q](const std::vector<Point>& p) { return PointsInClosedQuad(p, q); });
}
bool OffOpenSide(const ImageRegion& r, const DirectedLine& line) {
  return RegionSurely(r, [&line](const std::vector<Point>& p) { return PointsOffOpenSide(p, line); });
}

// Moved by -1, 0 or +1 turns, the image lies in one of the quadrilaterals.
bool InAStripQuad(const ImageRegion& image, bool only_l_m_r) {
  for (int k : {0, -1, 1}) {
    const ImageRegion moved = MovedByTurns(image, k);
    for (const Quad& q : StripQuads()) {
      const std::string name = q.name;
      if (only_l_m_r && name != "L" && name != "M" && name != "R") continue;
      if (InClosedQuad(moved, q)) return true;
    }
  }
  return false;
}

// Statements 1 and 2: the region the image must lie in is H1 ∩ H2 (moved by
// k1) and (H3 ∩ H4) ∪ H5 (moved by k2), open half-planes right of lines.
struct TargetRegion {
  int k1, k2;
  DirectedLine h1, h2, h3, h4, h5;
};

TargetRegion TargetOf(Statement s) {
  const Figures& f = TheFigures();
  int k1 = 0;
  if (s == Statement::Cond11 || s == Statement::Cond21) k1 = 1;
  if (s == Statement::Cond13 || s == Statement::Cond23) k1 = -1;
  if (s == Statement::Cond11 || s == Statement::Cond12 || s == Statement::Cond13) {
    return TargetRegion{k1, k1 + 1, {f.d2, f.u}, {f.o, f.b2}, {f.p_below, f.p}, {f.p, f.v}, {f.v, f.v_above}};
  }
  return TargetRegion{k1, k1, {f.u, f.d2}, {f.b2, f.o}, {f.v_above, f.v}, {f.v, f.p}, {f.p, f.p_below}};
}

bool OutsideTarget(Statement s, const ImageRegion& image) {
  const TargetRegion t = TargetOf(s);
  const ImageRegion first = MovedByTurns(image, t.k1);
  if (OffOpenSide(first, t.h1) || OffOpenSide(first, t.h2)) return true;
  const ImageRegion second = MovedByTurns(image, t.k2);
  return OffOpenSide(second, t.h5) && (OffOpenSide(second, t.h3) || OffOpenSide(second, t.h4));
}

// The piece lies within the period and wholly in a forbidden set.
bool PieceForbidden(const TrajectoryPiece& p) {
  if (!(p.time.lo >= 0.0) || !(Rational(p.time.lo) < TwoPi().lo)) return false;
  const Bounds& a = p.angle;
  const Bounds& w = p.velocity;
  return a.hi < -6.28 || a.lo > 12.56 || (a.lo > 6.28 && a.hi < 6.29 && w.hi <= 0.0);
}

bool SegmentCondition(Statement s, Point* e, Point* f) {
  const Figures& g = TheFigures();
  switch (s) {
    case Statement::Cond11: *e = g.d2, *f = g.a2; return true;  // side BC of L
    case Statement::Cond12: *e = g.a3, *f = g.d3; return true;  // side AD of M
    case Statement::Cond13: *e = g.b2, *f = g.c2; return true;  // side AD of R
    case Statement::Cond21: *e = g.a, *f = g.d; return true;    // side AD of L
    case Statement::Cond22: *e = g.c3, *f = g.b3; return true;  // side BC of M
    case Statement::Cond23: *e = g.c, *f = g.b; return true;    // side BC of R
    default: return false;
  }
}

bool ReadFile(const std::filesystem::path& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  *text = buffer.str();
  return !in.bad();
}

// A parameter box whose image of the witness is too wide is halved, in the
// parameter with the larger share of the image, at most this deep.
constexpr int kParameterSplits = 8;

// The images of the witness for every parameter of p surely violate the
// Consequence: the image for the whole box or, while splits are left, the
// images for both halves. `why` says what failed first.
bool ViolatedFor(const RefutationCertificate& c, const ParameterBox& p, const PeriodMapFunction& map, int splits,
                 std::string* why) {
  const MapImage image = map(c.angle, c.velocity, p, c.statement == Statement::Cond4);
  ImageRegion region;
  std::string reason;
  if (!image.ok) {
    reason = "the flow map cannot enclose the image of the witness: " + image.why;
  } else if (!RegionOfImage(image, &region, &reason)) {
  } else if (ConsequenceSurelyFails(c.statement, region, image.steps)) {
    return true;
  } else {
    reason = "the image of the witness, " + DescribeBox(DoubleBox{image.angle.lo, image.angle.hi, image.velocity.lo,
                                                                    image.velocity.hi}) +
             ", does not surely violate the Consequence";
  }
  const bool damping_wide = p.damping.lo < p.damping.hi, forcing_wide = p.forcing.lo < p.forcing.hi;
  if (splits == 0 || (!damping_wide && !forcing_wide)) {
    if (why->empty()) *why = reason;
    return false;
  }
  const bool by_shares = image.ok && image.has_shares;
  const bool damping = damping_wide && (!forcing_wide || !by_shares || image.shares[2] >= image.shares[3]);
  ParameterBox lower = p, upper = p;
  Bounds& lo = damping ? lower.damping : lower.forcing;
  Bounds& hi = damping ? upper.damping : upper.forcing;
  const double mid = lo.lo + (lo.hi - lo.lo) / 2;  // a double strictly inside when the bounds are apart
  lo.hi = mid;
  hi.lo = mid;
  if (!(lo.lo < mid && mid < hi.hi)) {
    if (why->empty()) *why = reason;
    return false;
  }
  return ViolatedFor(c, lower, map, splits - 1, why) && ViolatedFor(c, upper, map, splits - 1, why);
}

RefutationOutcome Rejected(RefutationOutcome o, std::string why) {
  o.outcome = Outcome::Rejected;
  o.why = std::move(why);
  return o;
}

std::string BoxText(const Bounds& a, const Bounds& b) {
  return DescribeBox(DoubleBox{a.lo, a.hi, b.lo, b.hi});
}

}  // namespace

bool WitnessConditionHolds(Statement statement, const ExactBox& box) {
  Point e, f;
  if (SegmentCondition(statement, &e, &f)) return BoxMeetsSegment(box, e, f);
  if (statement != Statement::Cond4) return false;
  const std::vector<Point> corners = Corners(box);
  return PointsInClosedQuad(corners, QuadL()) || PointsInClosedQuad(corners, QuadM()) ||
         PointsInClosedQuad(corners, QuadR());
}

bool ConsequenceSurelyFails(Statement statement, const ImageRegion& image, const std::vector<TrajectoryPiece>& steps) {
  Point e, f;
  if (SegmentCondition(statement, &e, &f)) return InAStripQuad(image, false) || OutsideTarget(statement, image);
  if (statement != Statement::Cond4 || !InAStripQuad(image, true)) return false;
  for (const TrajectoryPiece& p : steps) {
    if (PieceForbidden(p)) return true;
  }
  return false;
}

RefutationOutcome CheckRefutation(const std::string& text, const ParameterBox& parameters,
                                  const PeriodMapFunction& map) {
  RefutationOutcome o;
  const RefutationRead read = ReadRefutation(text);
  if (!read.ok) {
    o.line = read.error_line;
    o.why = read.error;
    return o;
  }
  o.certificate = read.certificate;
  const RefutationCertificate& c = read.certificate;
  if (!SameParameters(c.parameters, parameters)) {
    return Rejected(o, "the refutation is for another parameter box than the one asked for");
  }
  const ExactBox witness = ExactBoxOf(c.angle.lo, c.angle.hi, c.velocity.lo, c.velocity.hi);
  if (!WitnessConditionHolds(c.statement, witness)) {
    return Rejected(o, "the witness " + BoxText(c.angle, c.velocity) + " holds no state satisfying the Condition");
  }
  std::string why;
  if (!ViolatedFor(c, c.parameters, map, kParameterSplits, &why)) return Rejected(o, why);
  o.outcome = Outcome::Verified;
  return o;
}

namespace {

std::filesystem::path RefutationPath(const std::string& dir, Statement s) {
  return std::filesystem::path(dir) / (NameOf(s) + ".refutation");
}

}  // namespace

bool HasRefutationFiles(const std::string& dir) {
  for (Statement s : kAllStatements) {
    std::error_code ec;
    if (std::filesystem::exists(RefutationPath(dir, s), ec)) return true;
  }
  return false;
}

RefutationTally CheckRefutationFiles(const std::string& dir, const ParameterBox& parameters,
                                     const PeriodMapFunction& map, std::ostream& out) {
  RefutationTally tally;
  for (Statement s : kAllStatements) {
    const std::filesystem::path path = RefutationPath(dir, s);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    ++tally.files;
    std::string text;
    RefutationOutcome o;
    if (!ReadFile(path, &text)) {
      o.why = "cannot read the file";
    } else {
      o = CheckRefutation(text, parameters, map);
      if (o.outcome != Outcome::Unreadable && o.certificate.statement != s) {
        o = Rejected(o, "the file is named " + NameOf(s) + ".refutation but refutes " + NameOf(o.certificate.statement));
      }
    }
    const std::string name = NameOf(s) + ".refutation";
    switch (o.outcome) {
      case Outcome::Verified:
        ++tally.verified;
        out << name << ": refutation verified: " << NameOf(s) << " is false for every c in [" << HexOf(parameters.damping.lo)
            << ", " << HexOf(parameters.damping.hi) << "], A in [" << HexOf(parameters.forcing.lo) << ", "
            << HexOf(parameters.forcing.hi) << "]; witness " << BoxText(o.certificate.angle, o.certificate.velocity)
            << "\n";
        break;
      case Outcome::Rejected:
        ++tally.rejected;
        out << name << ": refutation rejected: " << o.why << "\n";
        break;
      case Outcome::Unreadable:
        ++tally.unreadable;
        out << name << ": unreadable, line " << o.line << ": " << o.why << "\n";
        break;
    }
  }
  return tally;
}

}  // namespace check
