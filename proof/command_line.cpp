/*
 * Turns argv into a ParsedCommandLine in three stages: a scan of the raw words, CLI11's own parse
 * with its validators, then checks that need the finished parse. Statement names and parameters
 * are first collected as text and converted only after CLI11 has accepted the line. The first
 * stage that refuses ends the parse with a message on err and status 2.
 */
#include "proof/command_line.h"

#include <CLI/CLI.hpp>

#include "interval/decimal_enclosure.h"
#include "proof/build_info.h"
#include "proof/option_grammar.h"

namespace {

// Status for a command line that cannot be run.
constexpr int kUsageStatus = 2;

// Reads the text of a parameter option into *value; false, with a message on
// err that names the option and the text, when it is no decimal or interval.
bool ReadParameter(const char* option, const std::string& text, INTERVAL* value, std::ostream& err) {
  // The grammar is tested first, so text outside it never reaches the enclosure. Either refusal
  // leaves the optional empty and gives the same message, with *value untouched.
  const std::optional<INTERVAL> enclosure =
      option_grammar::IsParameterText(text) ? DecimalIntervalEnclosure(text) : std::nullopt;
  if (!enclosure) {
    err << option_grammar::BadParameterMessage(option, text) << "\nRun with --help for more information.\n";
    return false;
  }
  *value = *enclosure;
  return true;
}

}  // namespace

std::string VersionText() { return std::string("pendulum_proof ") + BuildVersion() + " (" + BuildCompiler() + ")"; }

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  ParsedCommandLine parsed;
  // Must run before CLI11 parses, which would already have taken the following word as the value.
  if (const char* word = option_grammar::EmptyInlineValue(argc, argv)) {
    err << word << ": the value after \"=\" is empty\nRun with --help for more information.\n";
    parsed.status = kUsageStatus;
    return parsed;
  }
  ProgramOptions& options = parsed.options;
  // Kept as text because 0.1 has no exact double: a conversion by CLI11 would round it before it
  // could be enclosed.
  std::string damping, forcing;
  std::vector<std::string> only;
  CLI::App app{
      "Proves the ten statements about the one-period map of the pendulum x'' + c x' + sin x = A cos t,\n"
      "for c = 0.1 and A = 1 or, with --damping and --forcing, for every (c, A) of a box of parameters.\n"
      "Writes statistics, drawings and certificates into Result/ (which it does not create) and\n"
      "Result/summary.json. Exit status: 0 all proved and written, 1 a statement failed, 2 a result file\n"
      "could not be written or a bad argument, 130/143 interrupted by SIGINT/SIGTERM.",
      "pendulum_proof"};
  app.set_version_flag("--version", VersionText());
  // The first check sees the digits as typed, the second bounds the number: 4097 passes the first
  // and fails the second.
  app.add_option("--jobs", options.jobs, "Worker threads of the bisection (0: every core)")
      ->check(option_grammar::DecimalCount())
      ->check(CLI::Range(0, option_grammar::kMaxJobs))
      ->default_str("0");
  app.add_option("--only", only, "Prove only these statements, e.g. Cond11,Cond32 (group rules apply)")
      ->check(option_grammar::StatementList());
  app.add_option("--result-dir", options.result_dir, "Write the result files into DIR (created if missing)")
      ->check(option_grammar::NotAnOption())
      ->type_name("DIR");
  app.add_flag("--quiet", options.quiet, "No integration reports on standard output");
  app.add_flag("--no-pause", options.no_pause, "Do not wait for Enter after each verdict");
  app.add_option("--log", options.log, "Write the solver's messages into FILE instead of standard error")
      ->check(option_grammar::NotAnOption())
      ->type_name("FILE");
  app.add_option("--damping", damping,
                 "Damping c: a number (default 0.1) or an interval LO:HI; decimals are enclosed outward")
      ->type_name("C|LO:HI");
  app.add_option("--forcing", forcing,
                 "Forcing amplitude A: a number (default 1) or an interval LO:HI; decimals enclosed outward")
      ->type_name("A|LO:HI");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help and --version as exceptions too, with exit code 0. Its various error
    // codes are folded into the one usage status.
    const int code = app.exit(e, out, err);
    parsed.status = code == 0 ? 0 : kUsageStatus;
    return parsed;
  }
  options.only = option_grammar::SplitStatementList(only);
  // None left would mean every statement (CLI11 reads "[]" as an empty list).
  if (options.only.empty() && app.count("--only") != 0) {
    err << "--only: no statement named\nRun with --help for more information.\n";
    parsed.status = kUsageStatus;
    return parsed;
  }
  // An empty name passes NotAnOption, and in ProgramOptions it means Result/, so an explicit empty
  // argument would silently select the default.
  if (options.result_dir.empty() && app.count("--result-dir") != 0) {
    err << "--result-dir: the directory name is empty\nRun with --help for more information.\n";
    parsed.status = kUsageStatus;
    return parsed;
  }
  // The count tests keep the default of a parameter that was not given. Damping is read first, and
  // if it is refused forcing is not looked at, so one message is printed.
  if ((app.count("--damping") != 0 && !ReadParameter("--damping", damping, &options.parameters.damping, err)) ||
      (app.count("--forcing") != 0 && !ReadParameter("--forcing", forcing, &options.parameters.forcing, err))) {
    parsed.status = kUsageStatus;
    return parsed;
  }
  // Set only here, so every earlier return leaves run false and the caller exits with status.
  parsed.run = true;
  return parsed;
}
