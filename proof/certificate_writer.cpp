/*
 * Builds the certificate as one growing string: the constructor writes the header, Add appends
 * records in the order it is called, and Text closes it with their count.
 */
#include "proof/certificate_writer.h"

#include <cstdio>

std::string HexDouble(double value) {
  // The longest finite double takes 24 characters, as in -0x1.fffffffffffffp+1023, so 40 leave
  // room for the terminator.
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
    text_ = "pendulum-certificate 2\nstatement " + statement + "\nparameters " + HexBounds(root(3), root(4));
  } else {
    text_ = "pendulum-certificate 1\nstatement " + statement + "\n";
  }
  text_ += "root " + HexBounds(root(1), root(2));
}

void CertificateWriter::Add(const ExaminedBox& examined) {
  switch (examined.verdict) {
    case BoxVerdict::kCut:
      text_ += "cut " + std::to_string(examined.cut_component) + " " + HexDouble(examined.cut_value) + "\n";
      break;
    case BoxVerdict::kConditionFails:
      text_ += "leaf condition\n";
      break;
    case BoxVerdict::kConsequenceHolds:
      text_ += "leaf consequence\n";
      break;
    case BoxVerdict::kFailed:
      // Returns before the count, so the end line matches the records written.
      return;
  }
  ++records_;
}

// The end line goes on a copy, so Add may still follow; a root cut once into two leaves ends with
// 3.
std::string CertificateWriter::Text() const { return text_ + "end " + std::to_string(records_) + "\n"; }
