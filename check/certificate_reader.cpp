/*
 * Turns the text of a certificate into a Certificate, or into an error with the number of the line
 * where reading stopped. The text is first cut into lines and then read strictly in order:
 * version, statement, parameters (version 2 only), root, cut and leaf records, end. Numbers and
 * separators have one accepted spelling, so two different texts do not read as the same record.
 * Only the form is judged here: whether the records build a tree, or whether their number equals
 * declared_count, is left open.
 */
#include "check/certificate.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace check {

namespace {

constexpr char kVersion1[] = "pendulum-certificate 1";
constexpr char kVersion2[] = "pendulum-certificate 2";

// Splits at each single space, so "cut  1" gives "cut", "" and "1", and the callers' field counts
// and comparisons then refuse the extra space. An empty line gives one empty field, which is why
// f[0] can be read without a size test.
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

// Accepts "0" but not "007". At most 18 digits keep n below 10^18, which fits a long long, so the
// loop needs no overflow test. *count is written only on success.
bool ReadCount(const std::string& token, long long* count) {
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

// Splits the text into lines, each of which must end with "\n" and hold
// printable ASCII only.
bool SplitLines(const std::string& text, std::vector<std::string>* lines, ReadResult* error) {
  size_t start = 0;
  int number = 1;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (unsigned char ch : line) {
      if (ch < 0x20 || ch > 0x7e) {
        error->error_line = number;
        error->error = ch == '\r' ? "carriage return in the line" : "byte outside printable ASCII";
        return false;
      }
    }
    if (end == std::string::npos) {
      error->error_line = number;
      error->error = "the last line has no line end (truncated file?)";
      return false;
    }
    lines->push_back(line);
    // For "a\n" start becomes 2, the size of the text, and the loop ends: a final line end does
    // not produce an extra empty line.
    start = end + 1;
    ++number;
  }
  return true;
}

ReadResult Error(int line, std::string message) {
  ReadResult r;
  r.error_line = line;
  r.error = std::move(message);
  return r;
}

}  // namespace

// Without a precision, %a writes the double exactly, so the text can stand for the value in the
// comparison of ReadHexDouble.
std::string HexOf(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%a", value);
  return buffer;
}

bool ReadHexDouble(const std::string& token, double* value) {
  if (token.size() < 3 || token.size() > 40) return false;
  const size_t digits = token[0] == '-' ? 1 : 0;
  // Asking for "0x" right after an optional minus keeps out decimals, "inf", "nan" and leading
  // blanks, all of which strtod would take.
  if (token.compare(digits, 2, "0x") != 0) return false;
  char* end = nullptr;
  const double v = std::strtod(token.c_str(), &end);
  // strtod must use up the whole token, and a value too large for a double comes back infinite and
  // is refused here.
  if (end != token.c_str() + token.size() || !std::isfinite(v)) return false;
  // The canonical spelling is the one printf("%a") gives back; every other
  // spelling of the same value is refused.
  if (HexOf(v) != token) return false;
  *value = v;
  return true;
}

namespace {

// Reads "NAME HEX HEX HEX HEX" into four doubles.
bool ReadFourDoubles(const std::string& line, const char* name, double bounds[4], std::string* why) {
  // The order of the bounds is not tested here, and after a failure some of them may already be
  // overwritten, so the caller must not use them.
  const std::vector<std::string> f = Fields(line);
  if (f.size() != 5 || f[0] != name) {
    *why = "expected \"" + std::string(name) + "\" and four hexadecimal doubles";
    return false;
  }
  for (int i = 0; i < 4; ++i) {
    if (!ReadHexDouble(f[i + 1], &bounds[i])) {
      *why = "bound " + std::to_string(i + 1) + " \"" + f[i + 1] + "\" is not a double in %a form";
      return false;
    }
  }
  return true;
}

// A cut record: "cut DIM VALUE", DIM 1..2 in version 1 and 1..4 in version 2.
bool ReadCut(const std::vector<std::string>& f, int version, Record* r, std::string* why) {
  const int last_dim = version == 1 ? 2 : 4;
  // The length test comes before the character test, so "12" is not taken for dimension 1. In
  // version 1 the upper limit is '0' + 2 = '2', so "3" is refused; in version 2 it is '4'.
  const bool dim_ok = f.size() == 3 && f[1].size() == 1 && f[1][0] >= '1' && f[1][0] <= '0' + last_dim;
  if (!dim_ok) {
    *why = version == 1 ? "expected \"cut 1 VALUE\" or \"cut 2 VALUE\""
                        : "expected \"cut DIM VALUE\" with DIM 1, 2, 3 or 4";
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

}  // namespace

ReadResult ReadCertificate(const std::string& text) {
  if (text.empty()) return Error(1, "empty file");
  std::vector<std::string> lines;
  ReadResult split;
  if (!SplitLines(text, &lines, &split)) return split;

  ReadResult result;
  Certificate& c = result.certificate;
  // The text is not empty and was split without error, so there is at least one line.
  if (lines[0] == kVersion1) {
    c.version = 1;
  } else if (lines[0] == kVersion2) {
    c.version = 2;
  } else {
    return Error(1, "expected the version line \"" + std::string(kVersion1) + "\" or \"" + kVersion2 + "\"");
  }
  if (lines.size() < 2) return Error(2, "missing statement line (truncated file?)");
  const std::vector<std::string> st = Fields(lines[1]);
  if (st.size() != 2 || st[0] != "statement") return Error(2, "expected \"statement NAME\"");
  const std::optional<Statement> statement = StatementNamed(st[1]);
  if (!statement) return Error(2, "unknown statement name \"" + st[1] + "\"");
  c.statement = *statement;

  size_t next = 2;  // index of the next line
  std::string why;
  double bounds[4];
  if (c.version == 2) {
    const int number = static_cast<int>(next) + 1;
    if (lines.size() <= next) return Error(number, "missing parameters line (truncated file?)");
    if (!ReadFourDoubles(lines[next], "parameters", bounds, &why)) return Error(number, why);
    c.parameters = ParameterBox{Bounds{bounds[0], bounds[1]}, Bounds{bounds[2], bounds[3]}};
    // Equal bounds pass, so a parameter may be a single point.
    if (!(bounds[0] <= bounds[1]) || !(bounds[2] <= bounds[3])) {
      return Error(number, "a parameter interval is empty (lower bound above the upper bound)");
    }
    c.parameters_line = number;
    ++next;
  }
  const int root_number = static_cast<int>(next) + 1;
  if (lines.size() <= next) return Error(root_number, "missing root line (truncated file?)");
  if (!ReadFourDoubles(lines[next], "root", bounds, &why)) return Error(root_number, why);
  c.root = DoubleBox{bounds[0], bounds[1], bounds[2], bounds[3]};
  c.root_line = root_number;
  ++next;

  for (size_t i = next; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const std::vector<std::string> f = Fields(lines[i]);
    if (f[0] == "end") {
      if (f.size() != 2 || !ReadCount(f[1], &c.declared_count)) {
        return Error(number, "expected \"end COUNT\" with a decimal count");
      }
      c.end_line = number;
      // The end line must be the last one, and this is the only path that sets ok.
      if (i + 1 != lines.size()) return Error(number + 1, "text after the end line");
      result.ok = true;
      return result;
    }
    Record r;
    r.line = number;
    if (f[0] == "cut") {
      if (!ReadCut(f, c.version, &r, &why)) return Error(number, why);
    } else if (lines[i] == "leaf condition") {
      r.claim = Claim::Condition;
    } else if (lines[i] == "leaf consequence") {
      r.claim = Claim::Consequence;
    } else if (f[0] == "parameters") {
      return Error(number, c.version == 1 ? "a parameters line in a version 1 certificate"
                                          : "a second parameters line");
    } else {
      return Error(number, "expected a cut, a leaf or the end line");
    }
    c.records.push_back(r);
  }
  // A file cut off exactly at a line end passes SplitLines; the absent end line is what reveals
  // it.
  return Error(static_cast<int>(lines.size()) + 1, "missing end line (truncated file?)");
}

}  // namespace check
