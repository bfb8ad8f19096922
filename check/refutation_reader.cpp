/*
 * Parses the text of a refutation certificate. ReadRefutation splits the whole text into lines,
 * then takes them in a fixed order and stops at the first that does not fit, returning its 1-based
 * number and a reason. An error is returned as a fresh record, so no half-filled certificate comes
 * with it.
 */
#include "check/refutation_certificate.h"

#include <sstream>
#include <vector>

#include "check/certificate.h"

namespace check {

namespace {

RefutationRead Error(int line, std::string why) {
  RefutationRead r;
  r.error_line = line;
  r.error = std::move(why);
  return r;
}

// The text split at '\n'; false when it does not end with one.
bool Lines(const std::string& text, std::vector<std::string>* lines) {
  // Demanding the final '\n' means nothing is left over after the loop, and that a true result
  // holds at least one line.
  if (text.empty() || text.back() != '\n') return false;
  std::string line;
  for (const char c : text) {
    if (c == '\n') {
      lines->push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return true;
}

// "NAME LO HI LO HI": two intervals of doubles in %a form, each LO <= HI.
bool ReadTwoIntervals(const std::string& line, const std::string& name, Bounds* first, Bounds* second,
                      std::string* why) {
  const std::string prefix = name + " ";
  std::vector<std::string> tokens;
  if (line.compare(0, prefix.size(), prefix) == 0) {
    std::string token;
    // Runs one step past the end to push the last token too. Spaces are not merged: four numbers
    // and a trailing space make five tokens and are refused.
    for (size_t i = prefix.size(); i <= line.size(); ++i) {
      if (i == line.size() || line[i] == ' ') {
        tokens.push_back(token);
        token.clear();
      } else {
        token += line[i];
      }
    }
  }
  double v[4];
  bool ok = tokens.size() == 4;
  for (size_t i = 0; ok && i < 4; ++i) ok = ReadHexDouble(tokens[i], &v[i]);
  if (!ok) {
    *why = "expected \"" + name + "\" and four hexadecimal doubles in %a form, one space apart";
    return false;
  }
  if (v[0] > v[1] || v[2] > v[3]) {
    *why = "a lower bound exceeds its upper bound";
    return false;
  }
  *first = Bounds{v[0], v[1]};
  *second = Bounds{v[2], v[3]};
  return true;
}

}  // namespace

RefutationRead ReadRefutation(const std::string& text) {
  std::vector<std::string> lines;
  if (!Lines(text, &lines)) return Error(1, "the text is empty or does not end with a line end");
  if (lines[0] != "pendulum-refutation 1") return Error(1, "expected \"pendulum-refutation 1\"");
  RefutationRead r;
  if (lines.size() < 2 || lines[1].compare(0, 10, "statement ") != 0) return Error(2, "expected \"statement NAME\"");
  const std::optional<Statement> s = StatementNamed(lines[1].substr(10));
  if (!s) return Error(2, "\"" + lines[1].substr(10) + "\" is not one of the ten statements");
  r.certificate.statement = *s;
  std::string why;
  // The size test comes first, so a missing line is never indexed; `why` then stays empty and the
  // fallback message is used.
  if (lines.size() < 3 ||
      !ReadTwoIntervals(lines[2], "parameters", &r.certificate.parameters.damping, &r.certificate.parameters.forcing,
                        &why)) {
    return Error(3, why.empty() ? "expected the parameters line" : why);
  }
  if (lines.size() < 4 || !ReadTwoIntervals(lines[3], "witness", &r.certificate.angle, &r.certificate.velocity, &why)) {
    return Error(4, why.empty() ? "expected the witness line" : why);
  }
  if (lines.size() < 5 || lines[4] != "end") return Error(5, "expected \"end\"");
  // Even a blank line counts here: "end\n\n" yields a sixth, empty line.
  if (lines.size() > 5) return Error(6, "text after the end line");
  r.ok = true;
  return r;
}

}  // namespace check
