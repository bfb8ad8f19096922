/*
 * Turns the result of a certificate check into the lines shown to the user. DescribeOutcome
 * chooses the wording by outcome, and DescribeExplained adds detail on leaves that needed
 * splitting. Both build boxes from Component, which prints each bound in hexadecimal and in
 * decimal, and the record's version decides which parts appear.
 */
#include "check/report.h"

#include <cstdio>
#include <cstdlib>

#include "check/certificate.h"
#include "check/decimal_text.h"

namespace check {

namespace {

// 17 significant digits identify a double uniquely when read back; 0.1 prints as
// 0.10000000000000001.
std::string Decimal(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

std::string Component(const char* name, double lo, double hi) {
  return std::string(name) + " [" + HexOf(lo) + ", " + HexOf(hi) + "] = [" + Decimal(lo) + ", " +
         Decimal(hi) + "]";
}

std::string ParametersOf(const ParameterBox& p) {
  return "c in " + InwardDecimals(p.damping) + ", A in " + InwardDecimals(p.forcing);
}

// The box of a record: its parameter components too in version 2.
std::string BoxOf(const DoubleBox& box, const ParameterBox& parameters, int version) {
  std::string text = DescribeBox(box);
  // The test is >=, so version 3 shows the parameters as well; for version 1 the argument is
  // ignored.
  if (version >= 2) {
    text += ", " + Component("damping", parameters.damping.lo, parameters.damping.hi) + ", " +
            Component("forcing", parameters.forcing.lo, parameters.forcing.hi);
  }
  return text;
}

std::string Seconds(double s) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f s", s);
  return buffer;
}

std::string Image(const LeafFailure& f) {
  return Component("angle", f.angle.lo, f.angle.hi) + ", " + Component("velocity", f.velocity.lo, f.velocity.hi);
}

}  // namespace

std::string DescribeBox(const DoubleBox& box) {
  return Component("angle", box.x_lo, box.x_hi) + ", " + Component("velocity", box.y_lo, box.y_hi);
}

std::string DescribeExplained(const CertificateOutcome& o) {
  std::string text;
  for (const ExplainedLeaf& e : o.explained) {
    text += "  line " + std::to_string(e.line) + " (" + std::to_string(e.extra_pieces) +
            " extra pieces): box " + BoxOf(e.box, e.parameters, o.version) + "\n";
    text += "    image " + Image(e.whole_leaf) + ": " + e.whole_leaf.why + "\n";
  }
  return text;
}

namespace {

std::string Counts(const CertificateOutcome& o) {
  // The parenthesis opened here is closed by the return, so a new count has to be added between
  // the two.
  std::string text = std::to_string(o.leaves) + " leaves (" + std::to_string(o.by_condition) +
                     " outside the Condition, " + std::to_string(o.by_consequence) + " through the image";
  // A count of zero is left out here and on the next line, so a missing phrase means none.
  if (o.affine > 0) text += ", " + std::to_string(o.affine) + " of them claimed on the affine image";
  if (o.on_ancestor > 0) text += ", " + std::to_string(o.on_ancestor) + " on an ancestor's image";
  text += "; " + std::to_string(o.split_leaves) + " split further into " + std::to_string(o.extra_pieces) +
          " extra pieces";
  if (o.version >= 2) text += ", " + std::to_string(o.parameter_pieces) + " of them in a parameter";
  text += "; " + std::to_string(o.maps) + " integrations";
  if (o.version >= 3) text += " where the prover marked " + std::to_string(o.mapped_hints) + " nodes mapped";
  return text + ")";
}

}  // namespace

std::string DescribeOutcome(const std::string& name, const CertificateOutcome& o) {
  // Ends with its own line end, or is empty, so it can be appended to a finished block. An
  // unreadable certificate is reported without it.
  const std::string program = o.program.empty() ? "" : "  written by: " + o.program + "\n";
  switch (o.outcome) {
    case Outcome::Verified:
      return name + ": verified for " + ParametersOf(o.parameters) + ": " + Counts(o) + ", " + Seconds(o.seconds) +
             "\n" + program;
    case Outcome::Rejected: {
      std::string text = name + ": rejected at line " + std::to_string(o.line) + ": " + o.why + "\n";
      if (o.has_box) text += "  box: " + BoxOf(o.box, o.box_parameters, o.version) + "\n";
      return text + program;
    }
    case Outcome::Mismatch:
      return name + ": not checked, " + o.why + "\n" + program;
    case Outcome::Unreadable:
      return name + ": unreadable at line " + std::to_string(o.line) + ": " + o.why + "\n";
  }
  // Reached only by a value outside the four cases. The switch has no default, which lets a
  // compiler warn about an enumerator that is not handled.
  return name + ": ?\n";
}

}  // namespace check
