// The certificate of a proved statement: the bisection tree in depth-first
// pre-order, one record per examined box ("cut DIM HEX", "leaf condition",
// "leaf consequence"), the doubles in C99 hexadecimal form so that a checker
// reads back exactly the boxes the prover examined. A root of four components
// (angle, velocity, damping, forcing) makes a certificate of version 2: the
// parameters line, and cuts in components 3 and 4.
#pragma once

#include <string>

#include "proof/examined_box.h"

class CertificateWriter {
 public:
  CertificateWriter(const std::string& statement, const SearchingArea& root);
  // Appends the record of the next examined box; a failed box has none.
  void Add(const ExaminedBox& examined);
  // The whole certificate, end line included.
  std::string Text() const;

 private:
  std::string text_;
  long records_ = 0;
};

// printf("%a") of value: exact, and the same in every run.
std::string HexDouble(double value);
