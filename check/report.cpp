#include "check/report.h"

#include <cstdio>

#include "check/certificate.h"

namespace check {

namespace {

std::string Decimal(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

std::string Component(const char* name, double lo, double hi) {
  return std::string(name) + " [" + HexOf(lo) + ", " + HexOf(hi) + "] = [" + Decimal(lo) + ", " +
         Decimal(hi) + "]";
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
            " extra pieces): box " + DescribeBox(e.box) + "\n";
    text += "    image " + Image(e.whole_leaf) + ": " + e.whole_leaf.why + "\n";
  }
  return text;
}

std::string DescribeOutcome(const std::string& name, const CertificateOutcome& o) {
  switch (o.outcome) {
    case Outcome::Verified:
      return name + ": verified: " + std::to_string(o.leaves) + " leaves (" +
             std::to_string(o.by_condition) + " outside the Condition, " +
             std::to_string(o.by_consequence) + " through the image; " + std::to_string(o.split_leaves) +
             " split further into " + std::to_string(o.extra_pieces) + " extra pieces), " +
             Seconds(o.seconds) + "\n";
    case Outcome::Rejected: {
      std::string text = name + ": rejected at line " + std::to_string(o.line) + ": " + o.why + "\n";
      if (o.has_box) text += "  box: " + DescribeBox(o.box) + "\n";
      return text;
    }
    case Outcome::Unreadable:
      return name + ": unreadable at line " + std::to_string(o.line) + ": " + o.why + "\n";
  }
  return name + ": ?\n";
}

}  // namespace check
