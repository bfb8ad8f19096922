#include "proof/certificate_writer.h"

#include <cstdio>

std::string HexDouble(double value) {
  char text[40];
  std::snprintf(text, sizeof(text), "%a", value);
  return text;
}

CertificateWriter::CertificateWriter(const std::string& statement, const SearchingArea& root) {
  text_ = "pendulum-certificate 1\nstatement " + statement + "\nroot " + HexDouble(root(1).inf) + " " +
          HexDouble(root(1).sup) + " " + HexDouble(root(2).inf) + " " + HexDouble(root(2).sup) + "\n";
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
      return;
  }
  ++records_;
}

std::string CertificateWriter::Text() const { return text_ + "end " + std::to_string(records_) + "\n"; }
