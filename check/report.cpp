/*
 * Builds the checker's printed text from a CertificateOutcome. Each double of a box appears twice,
 * as hex for the exact value and as decimal for the reader, while the summary of a verified
 * certificate uses short decimals. The functions only return strings; printing is left to the
 * caller.
 */
#include "check/report.h"

#include <cstdio>
#include <cstdlib>

#include "check/certificate.h"

namespace check {

namespace {

std::string Decimal(double v) {
  char buffer[64];
  // 17 significant digits are enough to tell any two doubles apart, so 0.1 prints as
  // 0.10000000000000001.
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

std::string Component(const char* name, double lo, double hi) {
  return std::string(name) + " [" + HexOf(lo) + ", " + HexOf(hi) + "] = [" + Decimal(lo) + ", " +
         Decimal(hi) + "]";
}

// The shortest decimal that reads back as the double.
std::string Shortest(double v) {
  char buffer[64];
  // Takes the first digit count that reads back exactly. 0x1.999999999999ap-4 stops at one digit
  // as 0.1, while its lower neighbour needs 16 digits and prints as 0.09999999999999999, so the
  // two ends of a tight interval stay distinct.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
    if (std::strtod(buffer, nullptr) == v) break;
  }
  return buffer;
}

std::string ParametersOf(const ParameterBox& p) {
  return "c in [" + Shortest(p.damping.lo) + ", " + Shortest(p.damping.hi) + "], A in [" + Shortest(p.forcing.lo) +
         ", " + Shortest(p.forcing.hi) + "]";
}

// The box of a record: its parameter components too in version 2.
std::string BoxOf(const DoubleBox& box, const ParameterBox& parameters, int version) {
  std::string text = DescribeBox(box);
  if (version == 2) {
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

std::string DescribeOutcome(const std::string& name, const CertificateOutcome& o) {
  switch (o.outcome) {
    case Outcome::Verified:
      // The count of leaves on an ancestor's image is printed only when positive, and the count of
      // parameter pieces only for version 2.
      return name + ": verified for " + ParametersOf(o.parameters) + ": " + std::to_string(o.leaves) + " leaves (" +
             std::to_string(o.by_condition) + " outside the Condition, " +
             std::to_string(o.by_consequence) + " through the image" +
             (o.on_ancestor > 0 ? ", " + std::to_string(o.on_ancestor) + " of them on an ancestor's image" : "") + "; " + std::to_string(o.split_leaves) +
             " split further into " + std::to_string(o.extra_pieces) + " extra pieces" +
             (o.version == 2 ? ", " + std::to_string(o.parameter_pieces) + " of them in a parameter" : "") + "), " +
             Seconds(o.seconds) + "\n";
    case Outcome::Rejected: {
      std::string text = name + ": rejected at line " + std::to_string(o.line) + ": " + o.why + "\n";
      // A rejection that is not tied to a box prints the reason line alone.
      if (o.has_box) text += "  box: " + BoxOf(o.box, o.box_parameters, o.version) + "\n";
      return text;
    }
    case Outcome::Unreadable:
      return name + ": unreadable at line " + std::to_string(o.line) + ": " + o.why + "\n";
  }
  // Every case above returns, so this is reached only by a value outside the enumerators.
  return name + ": ?\n";
}

}  // namespace check
