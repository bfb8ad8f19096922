/*
 * Checks refutation certificates: a witness box must hold a state satisfying the Condition, and
 * its image must surely violate the Consequence for every parameter of the box. CheckRefutation
 * parses the text, compares the parameters with those asked for, tests the witness and then maps
 * it, halving the parameter box where the image is too wide to decide. CheckRefutationFiles does
 * this for the file of each statement found in a directory, prints one result per file and tallies
 * the outcomes.
 */
#include "check/refutation_check.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "check/report.h"
#include "check/sure_violation.h"

namespace check {

namespace {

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
  // RegionOfImage fills `reason` itself when it fails, which is why its branch below is empty.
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
  // A parameter given as a single double cannot be halved; when both are, more splits would change
  // nothing.
  const bool damping_wide = p.damping.lo < p.damping.hi, forcing_wide = p.forcing.lo < p.forcing.hi;
  if (splits == 0 || (!damping_wide && !forcing_wide)) {
    // The reason kept is that of the first undecided box that could not be split further; reasons
    // of larger boxes that were split are dropped.
    if (why->empty()) *why = reason;
    return false;
  }
  const bool by_shares = image.ok && image.has_shares;
  // shares[2] belongs to damping and shares[3] to forcing. With both intervals wide, shares of 0.2
  // and 0.5 halve the forcing; a tie, or an image without shares, halves the damping.
  const bool damping = damping_wide && (!forcing_wide || !by_shares || image.shares[2] >= image.shares[3]);
  ParameterBox lower = p, upper = p;
  Bounds& lo = damping ? lower.damping : lower.forcing;
  Bounds& hi = damping ? upper.damping : upper.forcing;
  const double mid = lo.lo + (lo.hi - lo.lo) / 2;  // a double strictly inside when the bounds are apart
  lo.hi = mid;
  hi.lo = mid;
  // Between neighbouring doubles the midpoint rounds to one of the ends, and halving would give
  // back the same box. The upper end is read from hi because lo.hi has just been overwritten with
  // mid.
  if (!(lo.lo < mid && mid < hi.hi)) {
    if (why->empty()) *why = reason;
    return false;
  }
  // Both halves must succeed, since the refutation is claimed for every parameter; they share mid,
  // so no value between them is left out. With 8 splits this makes at most 1 + 2 + ... + 256 = 511
  // maps, and a failing lower half skips the upper one.
  return ViolatedFor(c, lower, map, splits - 1, why) && ViolatedFor(c, upper, map, splits - 1, why);
}

// Works on a copy of the outcome, so a certificate already stored in it is still there for the
// report.
RefutationOutcome Rejected(RefutationOutcome o, std::string why) {
  o.outcome = Outcome::Rejected;
  o.why = std::move(why);
  return o;
}

std::string BoxText(const Bounds& a, const Bounds& b) {
  return DescribeBox(DoubleBox{a.lo, a.hi, b.lo, b.hi});
}

}  // namespace

RefutationOutcome CheckRefutation(const std::string& text, const std::optional<ParameterBox>& asked,
                                  const PeriodMapFunction& map) {
  RefutationOutcome o;
  const RefutationRead read = ReadRefutation(text);
  if (!read.ok) {
    // No outcome is set here, nor when ReadFile fails below, so both cases keep the default of
    // RefutationOutcome.
    o.line = read.error_line;
    o.why = read.error;
    return o;
  }
  o.certificate = read.certificate;
  const RefutationCertificate& c = read.certificate;
  // The bounds must be equal as doubles: a refutation for a larger box that contains the one asked
  // for is also a mismatch. Without `asked`, the certificate's own box is used.
  if (asked && !SameParameters(c.parameters, *asked)) {
    o.outcome = Outcome::Mismatch;
    o.why = "the refutation is for c in [" + HexOf(c.parameters.damping.lo) + ", " + HexOf(c.parameters.damping.hi) +
            "], A in [" + HexOf(c.parameters.forcing.lo) + ", " + HexOf(c.parameters.forcing.hi) +
            "], not the box asked for (run without --damping and --forcing to check it for its own box)";
    return o;
  }
  const ExactBox witness = ExactBoxOf(c.angle.lo, c.angle.hi, c.velocity.lo, c.velocity.hi);
  // A violated Consequence refutes nothing unless the Condition holds at some state of the
  // witness, so this comes before the costly maps.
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
    // With an error code, exists reports a failed lookup as false instead of throwing, so an
    // inaccessible path counts as no file.
    if (std::filesystem::exists(RefutationPath(dir, s), ec)) return true;
  }
  return false;
}

RefutationTally CheckRefutationFiles(const std::string& dir, const std::optional<ParameterBox>& asked,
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
      o = CheckRefutation(text, asked, map);
      // Overrides even a Verified result, since the report names the statement of the file, not of
      // the text. Unreadable is left out because its certificate was never filled in and would
      // show the default Cond11.
      if (o.outcome != Outcome::Unreadable && o.certificate.statement != s) {
        o = Rejected(o, "the file is named " + NameOf(s) + ".refutation but refutes " + NameOf(o.certificate.statement));
      }
    }
    const std::string name = NameOf(s) + ".refutation";
    const ParameterBox& parameters = o.certificate.parameters;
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
      case Outcome::Mismatch:
        ++tally.mismatched;
        out << name << ": not checked: " << o.why << "\n";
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
