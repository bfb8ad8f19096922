// A proof certificate as read from its text, and the strict reader.
#pragma once

#include <string>
#include <vector>

#include "check/figures.h"
#include "check/parameters.h"
#include "check/statement.h"

namespace check {

enum class Claim { Condition, Consequence };

struct Record {
  int line = 0;      // 1-based line number in the file
  bool cut = false;  // a cut, or else a leaf
  int dim = 0;       // for a cut: 1 angle, 2 velocity, 3 damping, 4 forcing
  double value = 0;  // for a cut: the split value
  Claim claim = Claim::Condition;  // for a leaf
};

struct Certificate {
  int version = 1;
  Statement statement = Statement::Cond11;
  // The parameter box of the proof: the parameters line of version 2, the
  // default box (c = 1/10, A = 1) for version 1.
  ParameterBox parameters = DefaultParameters();
  int parameters_line = 0;  // 0 in version 1
  DoubleBox root{0, 0, 0, 0};
  int root_line = 0;
  std::vector<Record> records;
  long long declared_count = 0;
  int end_line = 0;
};

struct ReadResult {
  bool ok = false;
  Certificate certificate;
  int error_line = 0;
  std::string error;
};

// Reads a certificate of format version 1 or 2. Anything that departs from the
// format (a byte, a space, a line end, a number not in canonical form) is an
// error that names its line.
ReadResult ReadCertificate(const std::string& text);

// Reads one double written as printf("%a") writes it; false for any other
// spelling, for infinities and for NaN.
bool ReadHexDouble(const std::string& token, double* value);

// printf("%a") of the value.
std::string HexOf(double value);

}  // namespace check
