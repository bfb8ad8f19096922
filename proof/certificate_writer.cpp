/*
 * Builds the text of a certificate from examined boxes, in the order Add receives them. The
 * constructor writes the header, Add appends one line per cut or settled box, and Text closes with
 * the record count.
 */
#include "proof/certificate_writer.h"

#include <cstdio>

#include "proof/build_info.h"

const char* CertificateProgram = "pendulum_proof";

std::string ProgramLine() { return "program " + ProgramVersionText(CertificateProgram) + "\n"; }

std::string HexDouble(double value) {
  // %a writes a double exactly, so no bound is rounded; a longest finite value such as
  // -0x1.fffffffffffffp+1023 takes 24 characters.
  char text[40];
  std::snprintf(text, sizeof(text), "%a", value);
  return text;
}

namespace {

std::string HexBounds(const INTERVAL& a, const INTERVAL& b) {
  return HexDouble(a.inf) + " " + HexDouble(a.sup) + " " + HexDouble(b.inf) + " " + HexDouble(b.sup) + "\n";
}

}  // namespace

CertificateWriter::CertificateWriter(const std::string& statement, const SearchingArea& root) {
  if (Dimension(root) == 4) {
    with_flags_ = true;
    text_ = "pendulum-certificate 3\n" + ProgramLine() + "statement " + statement + "\nparameters " + HexBounds(root(3), root(4));
  } else {
    text_ = "pendulum-certificate 1\nstatement " + statement + "\n";
  }
  text_ += "root " + HexBounds(root(1), root(2));
}

void CertificateWriter::Add(const ExaminedBox& examined) {
  const std::string mapped = with_flags_ && examined.mapped ? " mapped" : "";
  switch (examined.verdict) {
    case BoxVerdict::kCut:
      text_ += "cut " + std::to_string(examined.cut_component) + " " + HexDouble(examined.cut_value) + mapped + "\n";
      break;
    case BoxVerdict::kConditionFails:
      // The Condition is judged on the box alone, so this leaf carries no mapped flag.
      text_ += "leaf condition\n";
      break;
    case BoxVerdict::kConsequenceHolds:
      text_ += "leaf consequence" + mapped + "\n";
      break;
    case BoxVerdict::kAffineHolds:
      text_ += "leaf affine" + mapped + "\n";
      break;
    case BoxVerdict::kFailed:
      // Returns before the count, which thus equals the lines written: a cut and its two leaves
      // give "end 3".
      return;
  }
  ++records_;
}

std::string CertificateWriter::Text() const { return text_ + "end " + std::to_string(records_) + "\n"; }
