// The certificate of a proved statement: the bisection tree in depth-first
// pre-order, one record per examined box ("cut DIM HEX", "leaf condition",
// "leaf consequence"), the doubles in C99 hexadecimal form so that a checker
// reads back exactly the boxes the prover examined. A root of four components
// (angle, velocity, damping, forcing) makes a certificate of version 3: the
// line naming the program that wrote it, the parameters line, cuts in
// components 3 and 4, leaves settled on the affine set ("leaf affine"), and
// " mapped" on every cut and Consequence leaf the prover integrated itself.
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
  bool with_flags_ = false;  // version 3 marks mapped nodes
};

// The program named on the program line of version 3, with the build's
// commit and compiler after it; a tool that proves cells sets its own.
extern const char* CertificateProgram;

// "program NAME COMMIT COMPILER": printable ASCII (anything else becomes
// '?'), no leading or trailing space, at most 200 characters after "program ".
std::string ProgramLine();

// printf("%a") of value: exact, and the same in every run.
std::string HexDouble(double value);
