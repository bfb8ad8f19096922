/*
 * Reads the text form of a certificate strictly, one line at a time, into a header and a sequence
 * of cut and leaf records. ReadHeader has to succeed before Next is called, because it sets
 * version_, by which Next decides which cuts, leaves and hints are allowed. NextLine feeds both:
 * it counts the line and refuses bytes outside printable ASCII, so the parsers see plain text. A
 * failure is kept as a line number and a message for the caller to fetch. ReadCertificate runs the
 * same reader over a string and keeps the records in memory.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "check/certificate.h"

namespace check {

namespace {

// Entry v - 1 is the whole first line of version v; ReadHeader compares for equality, so a
// trailing space makes the version unknown.
constexpr const char* kVersionLines[] = {"pendulum-certificate 1", "pendulum-certificate 2", "pendulum-certificate 3"};
// The message in ReadHeader spells this limit out as 200, so the two have to change together.
constexpr size_t kLongestProgram = 200;

// n spaces give n + 1 fields, so "leaf  affine" with two spaces has three and fails the size check
// in ReadLeaf. An empty line gives one empty field, which is why Next may read f[0] without a
// test.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t space = line.find(' ', start);
    fields.push_back(line.substr(start, space == std::string::npos ? std::string::npos : space - start));
    if (space == std::string::npos) break;
    start = space + 1;
  }
  return fields;  // an empty field stands for a doubled, leading or trailing space
}

bool ReadCount(const std::string& token, long long* count) {
  // Eighteen digits stay below 10^18, which fits in a long long, so the sum below cannot overflow.
  if (token.empty() || token.size() > 18) return false;
  if (token.size() > 1 && token[0] == '0') return false;
  long long n = 0;
  for (char ch : token) {
    if (ch < '0' || ch > '9') return false;
    n = n * 10 + (ch - '0');
  }
  *count = n;
  return true;
}

// Reads "NAME HEX HEX HEX HEX" into four doubles.
bool ReadFourDoubles(const std::string& line, const char* name, double bounds[4], std::string* why) {
  const std::vector<std::string> f = Fields(line);
  if (f.size() != 5 || f[0] != name) {
    *why = "expected \"" + std::string(name) + "\" and four hexadecimal doubles";
    return false;
  }
  // Bounds are stored as they are read, so after a failure the array may be partly filled.
  for (int i = 0; i < 4; ++i) {
    if (!ReadHexDouble(f[i + 1], &bounds[i])) {
      *why = "bound " + std::to_string(i + 1) + " \"" + f[i + 1] + "\" is not a double in %a form";
      return false;
    }
  }
  return true;
}

// Takes a trailing " mapped" off the fields; false when it is there but the
// version has no such hint.
bool TakeMapped(std::vector<std::string>* f, int version, Record* r) {
  // True means that nothing is wrong, whether or not a hint was there.
  if (f->size() < 2 || f->back() != "mapped") return true;
  if (version < 3) return false;
  r->mapped = true;
  f->pop_back();
  return true;
}

// A cut record: "cut DIM VALUE", DIM 1..2 in version 1 and 1..4 later,
// " mapped" after it in version 3.
bool ReadCut(std::vector<std::string> f, int version, Record* r, std::string* why) {
  const int last_dim = version == 1 ? 2 : 4;
  // Has to run before the fields are counted: "cut 3 0x1p+0 mapped" has four, and popping the hint
  // leaves the three that dim_ok wants.
  const bool flag_ok = TakeMapped(&f, version, r);
  const bool dim_ok = f.size() == 3 && f[1].size() == 1 && f[1][0] >= '1' && f[1][0] <= '0' + last_dim;
  if (!flag_ok || !dim_ok) {
    *why = version == 1   ? "expected \"cut 1 VALUE\" or \"cut 2 VALUE\""
           : version == 2 ? "expected \"cut DIM VALUE\" with DIM 1, 2, 3 or 4"
                          : "expected \"cut DIM VALUE\" or \"cut DIM VALUE mapped\" with DIM 1, 2, 3 or 4";
    return false;
  }
  r->cut = true;
  r->dim = f[1][0] - '0';
  if (!ReadHexDouble(f[2], &r->value)) {
    *why = "split value \"" + f[2] + "\" is not a double in %a form";
    return false;
  }
  return true;
}

// "leaf condition", "leaf consequence" and, in version 3, "leaf affine", the
// last two optionally followed by " mapped".
bool ReadLeaf(const std::string& line, int version, Record* r) {
  // Matched as a whole line, so "leaf condition mapped" goes on to the field tests and is refused
  // there: its second word is neither "consequence" nor "affine".
  if (line == "leaf condition") {
    r->claim = Claim::Condition;
    return true;
  }
  std::vector<std::string> f = Fields(line);
  if (!TakeMapped(&f, version, r) || f.size() != 2 || f[0] != "leaf") return false;
  r->claim = Claim::Consequence;
  if (f[1] == "consequence") return true;
  // Set before the word is known to be "affine"; when this returns false the record is half
  // filled, and Next answers Step::Error.
  r->affine = true;
  return f[1] == "affine" && version >= 3;
}

bool ProgramText(const std::string& text) {
  return !text.empty() && text.size() <= kLongestProgram && text.front() != ' ' && text.back() != ' ';
}

}  // namespace

std::string HexOf(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%a", value);
  return buffer;
}

bool ReadHexDouble(const std::string& token, double* value) {
  if (token.size() < 3 || token.size() > 40) return false;
  const size_t digits = token[0] == '-' ? 1 : 0;
  // Turns away decimal numbers, "inf" and "nan", which strtod would accept.
  if (token.compare(digits, 2, "0x") != 0) return false;
  char* end = nullptr;
  const double v = std::strtod(token.c_str(), &end);
  // strtod stops at the first character it cannot use, hence the test that it reached the end; a
  // value too large, such as 0x1p+1024, comes back infinite and is refused.
  if (end != token.c_str() + token.size() || !std::isfinite(v)) return false;
  // The canonical spelling is the one printf("%a") gives back; every other
  // spelling of the same value is refused.
  if (HexOf(v) != token) return false;
  *value = v;
  return true;
}

bool CertificateReader::Fail(int line, std::string why) {
  error_line_ = line;
  error_ = std::move(why);
  return false;
}

bool CertificateReader::NextLine(const char* missing) {
  // Counted before reading, so a file that ends early is reported at the number of the line it
  // lacks.
  ++number_;
  const LineSource::Status status = lines_.Next(&line_);
  if (status == LineSource::Status::End) {
    return Fail(number_, number_ == 1 ? "empty file" : std::string(missing) + " (truncated file?)");
  }
  if (status == LineSource::Status::Failed) return Fail(number_, "the file cannot be read to its end");
  for (unsigned char ch : line_) {
    if (ch < 0x20 || ch > 0x7e) {
      return Fail(number_, ch == '\r' ? "carriage return in the line" : "byte outside printable ASCII");
    }
  }
  if (status == LineSource::Status::Unterminated) {
    return Fail(number_, "the last line has no line end (truncated file?)");
  }
  return true;
}

bool CertificateReader::ReadHeader(Certificate* c) {
  if (!NextLine("")) return false;
  version_ = 0;
  for (int v = 1; v <= 3; ++v) {
    if (line_ == kVersionLines[v - 1]) version_ = v;
  }
  if (version_ == 0) {
    return Fail(1, "expected the version line \"" + std::string(kVersionLines[0]) + "\", \"" + kVersionLines[1] +
                       "\" or \"" + kVersionLines[2] + "\"");
  }
  c->version = version_;
  if (version_ == 3) {
    if (!NextLine("missing program line")) return false;
    // substr(8) is reached only when the line starts with the eight characters of "program ", so
    // it cannot throw on a short line.
    if (line_.compare(0, 8, "program ") != 0 || !ProgramText(line_.substr(8))) {
      return Fail(number_, "expected \"program TEXT\", TEXT 1 to 200 characters without leading or trailing space");
    }
    c->program = line_.substr(8);
  }
  if (!NextLine("missing statement line")) return false;
  const std::vector<std::string> st = Fields(line_);
  if (st.size() != 2 || st[0] != "statement") return Fail(number_, "expected \"statement NAME\"");
  const std::optional<Statement> statement = StatementNamed(st[1]);
  if (!statement) return Fail(number_, "unknown statement name \"" + st[1] + "\"");
  c->statement = *statement;

  std::string why;
  double bounds[4];
  // Version 1 has no such line; c->parameters and c->parameters_line then keep what the caller
  // passed in.
  if (version_ >= 2) {
    if (!NextLine("missing parameters line")) return false;
    if (!ReadFourDoubles(line_, "parameters", bounds, &why)) return Fail(number_, why);
    c->parameters = ParameterBox{Bounds{bounds[0], bounds[1]}, Bounds{bounds[2], bounds[3]}};
    if (!(bounds[0] <= bounds[1]) || !(bounds[2] <= bounds[3])) {
      return Fail(number_, "a parameter interval is empty (lower bound above the upper bound)");
    }
    c->parameters_line = number_;
  }
  if (!NextLine("missing root line")) return false;
  if (!ReadFourDoubles(line_, "root", bounds, &why)) return Fail(number_, why);
  c->root = DoubleBox{bounds[0], bounds[1], bounds[2], bounds[3]};
  c->root_line = number_;
  return true;
}

CertificateReader::Step CertificateReader::Next(Certificate* c, Record* r) {
  if (!NextLine("missing end line")) return Step::Error;
  *r = Record{};
  // The reset above matters because the parsers set marks and never clear them: without it
  // "mapped" would carry over to the next record when r is reused, as ReadCertificate does.
  r->line = number_;
  std::vector<std::string> f = Fields(line_);
  std::string why;
  if (f[0] == "end") {
    if (f.size() != 2 || !ReadCount(f[1], &c->declared_count)) {
      Fail(number_, "expected \"end COUNT\" with a decimal count");
      return Step::Error;
    }
    c->end_line = number_;
    std::string rest;
    // Asks the source directly, because End is the good answer here and NextLine would turn it
    // into an error. number_ is not advanced, hence number_ + 1 below; even an empty line after
    // the end line is refused.
    const LineSource::Status after = lines_.Next(&rest);
    if (after == LineSource::Status::Failed) {
      Fail(number_ + 1, "the file cannot be read to its end");
      return Step::Error;
    }
    if (after != LineSource::Status::End) {
      Fail(number_ + 1, "text after the end line");
      return Step::Error;
    }
    return Step::End;
  }
  if (f[0] == "cut") {
    // f may be moved from because both ways out of this branch return before it is read again.
    if (!ReadCut(std::move(f), version_, r, &why)) {
      Fail(number_, why);
      return Step::Error;
    }
    return Step::Record;
  }
  if (f[0] == "leaf" && ReadLeaf(line_, version_, r)) return Step::Record;
  if (f[0] == "parameters") {
    Fail(number_, version_ == 1 ? "a parameters line in a version 1 certificate" : "a second parameters line");
  } else if (f[0] == "leaf" && version_ == 3) {
    Fail(number_, "expected \"leaf condition\", \"leaf consequence\" or \"leaf affine\", the last two optionally "
                  "followed by \" mapped\"");
  } else if (f[0] == "leaf") {
    Fail(number_, "expected \"leaf condition\" or \"leaf consequence\"");
  } else {
    Fail(number_, "expected a cut, a leaf or the end line");
  }
  return Step::Error;
}

ReadResult ReadCertificate(const std::string& text) {
  ReadResult result;
  const std::unique_ptr<LineSource> lines = LinesOfText(text);
  CertificateReader reader(*lines);
  Certificate& c = result.certificate;
  if (!reader.ReadHeader(&c)) {
    result.error_line = reader.error_line();
    result.error = reader.error();
    return result;
  }
  Record r;
  while (true) {
    const CertificateReader::Step step = reader.Next(&c, &r);
    if (step == CertificateReader::Step::End) break;
    if (step == CertificateReader::Step::Error) {
      result.error_line = reader.error_line();
      result.error = reader.error();
      return result;
    }
    c.records.push_back(r);
  }
  // Reached only through an accepted end line; after an error the records read so far stay in the
  // result.
  result.ok = true;
  return result;
}

}  // namespace check
