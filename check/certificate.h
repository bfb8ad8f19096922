// A proof certificate as read from its text, and the strict reader.
#pragma once

#include <string>
#include <vector>

#include "check/figures.h"
#include "check/line_source.h"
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
  bool affine = false;  // a "leaf affine": a Consequence claim, established by the prover on the affine image
  bool mapped = false;  // the " mapped" hint of version 3: the prover integrated this node itself
};

struct Certificate {
  int version = 1;
  std::string program;  // the "program" line of version 3 (empty before it)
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

// Reads a certificate of format version 1, 2 or 3 one line at a time: the
// lines before the first record, then one record per call. Anything that
// departs from the format (a byte, a space, a line end, a number not in
// canonical form) is an error that names its line.
class CertificateReader {
 public:
  explicit CertificateReader(LineSource& lines) : lines_(lines) {}
  // The version, program, statement, parameters and root lines into `header`
  // (whose records stay empty). False with error_line() and error().
  bool ReadHeader(Certificate* header);
  enum class Step { Record, End, Error };
  // The next record, or End after the end line (which must be the last line;
  // `header` receives its count and line), or Error.
  Step Next(Certificate* header, Record* record);
  int error_line() const { return error_line_; }
  const std::string& error() const { return error_; }

 private:
  // The next line into line_; false (with the error set) when there is none
  // or it is not a line of printable ASCII ended by "\n".
  bool NextLine(const char* missing);
  bool Fail(int line, std::string why);
  LineSource& lines_;
  std::string line_;
  int number_ = 0;  // of line_
  int version_ = 1;
  int error_line_ = 0;
  std::string error_;
};

// The whole certificate with its records, read with CertificateReader.
ReadResult ReadCertificate(const std::string& text);

// Reads one double written as printf("%a") writes it; false for any other
// spelling, for infinities and for NaN.
bool ReadHexDouble(const std::string& token, double* value);

// printf("%a") of the value.
std::string HexOf(double value);

}  // namespace check
