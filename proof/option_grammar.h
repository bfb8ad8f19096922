// The grammar of option values that pendulum_proof and pendulum_scan share, so
// that the same words are accepted or refused alike by both programs.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace option_grammar {

// A count as a user types it: decimal digits, no sign, no leading zero. CLI11
// would read "010" as octal 8 and "0x10" as 16.
CLI::Validator DecimalCount();

// A file or directory name must not look like an option: CLI11 would take
// "--out --resume" as a folder named "--resume" (write ./-name for a name
// that starts with '-').
CLI::Validator NotAnOption();

// A list of statement names separated by commas, every name one of the ten
// and none empty ("Cond11,,Cond12" and "," are refused).
CLI::Validator StatementList();

// The names of one or more values that passed StatementList, in order.
std::vector<std::string> SplitStatementList(const std::vector<std::string>& values);

// A parameter: a decimal or an interval LO:HI of two decimals (sign, digits
// with at most one point, an optional exponent; finite as a double). Syntax
// only: the order of LO and HI is each program's rule. Fractions are refused.
bool IsParameterText(const std::string& text);

// Splits a text that passed IsParameterText into its bounds (LO = HI for a
// single decimal).
void SplitParameterText(const std::string& text, std::string* lo, std::string* hi);

// The message for a parameter option whose text is refused.
std::string BadParameterMessage(const std::string& option, const std::string& text);

// "--NAME=" with nothing after the "=": CLI11 would take the next word as the
// value ("--out= --resume" names a folder "--resume"). Every word is looked
// at, as CLI11 reads options after a "--" too. Null when there is none.
const char* EmptyInlineValue(int argc, const char* const* argv);

// The maximum of --jobs: more workers than this is a typing error.
constexpr int kMaxJobs = 4096;

}  // namespace option_grammar
