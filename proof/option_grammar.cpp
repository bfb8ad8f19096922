/*
 * Checks option values as text, before any conversion, and splits those that hold several parts.
 * The validators follow CLI11's convention that an empty string accepts and any other string is
 * the error message. Validator and splitter of statement lists cut at commas through the same
 * helper, so they agree on what a name is.
 */
#include "proof/option_grammar.h"

#include "interval/decimal_enclosure.h"
#include "proof/statement_groups.h"

namespace option_grammar {

namespace {

// The comparison is exact, so case and surrounding spaces count.
bool IsStatementName(const std::string& name) {
  for (const StatementGroup& group : StatementGroups()) {
    for (const Statement& statement : group.statements) {
      if (statement.name == name) return true;
    }
  }
  return false;
}

// Keeps empty pieces so that the validator can refuse them: "a,,b" gives "a", "" and "b", and an
// empty text gives one empty piece.
std::vector<std::string> Pieces(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // At the last piece comma is npos; the count is then larger than what remains, and substr
    // stops at the end of the text.
    pieces.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return pieces;
    start = comma + 1;
  }
}

}  // namespace

CLI::Validator DecimalCount() {
  return CLI::Validator(
      [](std::string& text) {
        const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        // The size test lets a single "0" through.
        const bool leading_zero = text.size() > 1 && text[0] == '0';
        return digits && !leading_zero ? std::string() : "not a decimal count: " + text;
      },
      "", "DECIMAL");
}

CLI::Validator NotAnOption() {
  return CLI::Validator(
      [](std::string& text) {
        return text.empty() || text[0] != '-' ? std::string() : "looks like an option, not a name: " + text;
      },
      "", "NAME");
}

CLI::Validator StatementList() {
  return CLI::Validator(
      [](std::string& text) {
        for (const std::string& name : Pieces(text)) {
          if (name.empty()) return "an empty statement name in \"" + text + "\"";
          if (!IsStatementName(name)) return "no statement named " + name;
        }
        return std::string();
      },
      "", "NAME,...");
}

// Duplicates are kept.
std::vector<std::string> SplitStatementList(const std::vector<std::string>& values) {
  std::vector<std::string> names;
  for (const std::string& value : values) {
    for (const std::string& name : Pieces(value)) names.push_back(name);
  }
  return names;
}

bool IsParameterText(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return DecimalEnclosure(text).has_value();
  // A second colon is refused, so "1:2:3" is no interval.
  if (text.find(':', colon + 1) != std::string::npos) return false;
  return DecimalEnclosure(text.substr(0, colon)).has_value() && DecimalEnclosure(text.substr(colon + 1)).has_value();
}

void SplitParameterText(const std::string& text, std::string* lo, std::string* hi) {
  // Without a colon substr(0, npos) is the whole text, so both bounds receive it.
  const std::size_t colon = text.find(':');
  *lo = text.substr(0, colon);
  *hi = colon == std::string::npos ? text : text.substr(colon + 1);
}

std::string BadParameterMessage(const std::string& option, const std::string& text) {
  return option + ": \"" + text + "\" is not a number or an interval LO:HI (decimals, LO <= HI, finite)";
}

const char* EmptyInlineValue(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    // The size test passes over "--=", which names no option; "--x=" is the shortest word
    // reported. The result points into argv, since word ends with the loop pass.
    if (word.size() > 3 && word.compare(0, 2, "--") == 0 && word.back() == '=') return argv[i];
  }
  return nullptr;
}

}  // namespace option_grammar
