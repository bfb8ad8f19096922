#include "proof/command_line.h"

#include <CLI/CLI.hpp>

#include "interval/decimal_enclosure.h"
#include "proof/build_info.h"
#include "proof/statement_groups.h"

namespace {

// Status for a command line that cannot be run.
constexpr int kUsageStatus = 2;
// More workers than this is a typing error, not a machine.
constexpr int kMaxJobs = 4096;

// A count as a user types it: decimal digits, no sign, no leading zero. CLI11
// would read "010" as octal 8 and "0x10" as 16.
CLI::Validator DecimalCount() {
  return CLI::Validator(
      [](std::string& text) {
        const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        const bool leading_zero = text.size() > 1 && text[0] == '0';
        return digits && !leading_zero ? std::string() : "not a decimal count: " + text;
      },
      "", "DECIMAL");
}

// A file or directory name must not look like an option: CLI11 would take
// "--result-dir --quiet" as a directory named "--quiet" (write ./-name for a
// name that starts with '-').
CLI::Validator NotAnOption() {
  return CLI::Validator(
      [](std::string& text) {
        return text.empty() || text[0] != '-' ? std::string() : "looks like an option, not a name: " + text;
      },
      "", "NAME");
}

std::vector<std::string> StatementNames() {
  std::vector<std::string> names;
  for (const StatementGroup& group : StatementGroups()) {
    for (const Statement& statement : group.statements) names.push_back(statement.name);
  }
  return names;
}

// Reads the text of a parameter option into *value; false, with a message on
// err that names the option and the text, when it is no decimal or interval.
bool ReadParameter(const char* option, const std::string& text, INTERVAL* value, std::ostream& err) {
  const std::optional<INTERVAL> enclosure = DecimalIntervalEnclosure(text);
  if (!enclosure) {
    err << option << ": \"" << text
        << "\" is not a number or an interval LO:HI (decimals, LO <= HI, finite)\n"
           "Run with --help for more information.\n";
    return false;
  }
  *value = *enclosure;
  return true;
}

// "--NAME=" with nothing after the "=": CLI11 would take the next word as the
// value ("--result-dir= --quiet" names a directory "--quiet"). Every word is
// looked at, as CLI11 reads options after a "--" too.
const char* EmptyInlineValue(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word.size() > 3 && word.compare(0, 2, "--") == 0 && word.back() == '=') return argv[i];
  }
  return nullptr;
}

}  // namespace

std::string VersionText() { return std::string("pendulum_proof ") + BuildVersion() + " (" + BuildCompiler() + ")"; }

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  ParsedCommandLine parsed;
  if (const char* word = EmptyInlineValue(argc, argv)) {
    err << word << ": the value after \"=\" is empty\nRun with --help for more information.\n";
    parsed.status = kUsageStatus;
    return parsed;
  }
  ProgramOptions& options = parsed.options;
  std::string damping, forcing;
  CLI::App app{
      "Proves the ten statements about the one-period map of the pendulum x'' + c x' + sin x = A cos t,\n"
      "for c = 0.1 and A = 1 or, with --damping and --forcing, for every (c, A) of a box of parameters.\n"
      "Writes statistics, drawings and certificates into Result/ (which it does not create) and\n"
      "Result/summary.json. Exit status: 0 all proved and written, 1 a statement failed, 2 a result file\n"
      "could not be written or a bad argument, 130/143 interrupted by SIGINT/SIGTERM.",
      "pendulum_proof"};
  app.set_version_flag("--version", VersionText());
  app.add_option("--jobs", options.jobs, "Worker threads of the bisection (0: every core)")
      ->check(DecimalCount())
      ->check(CLI::Range(0, kMaxJobs))
      ->default_str("0");
  app.add_option("--only", options.only, "Prove only these statements, e.g. Cond11,Cond32 (group rules apply)")
      ->delimiter(',')
      ->check(CLI::IsMember(StatementNames()));
  app.add_option("--result-dir", options.result_dir, "Write the result files into DIR (created if missing)")
      ->check(NotAnOption())
      ->type_name("DIR");
  app.add_flag("--quiet", options.quiet, "No integration reports on standard output");
  app.add_flag("--no-pause", options.no_pause, "Do not wait for Enter after each verdict");
  app.add_option("--log", options.log, "Write the solver's messages into FILE instead of standard error")
      ->check(NotAnOption())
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
    const int code = app.exit(e, out, err);
    parsed.status = code == 0 ? 0 : kUsageStatus;
    return parsed;
  }
  // CLI11 drops empty names ("--only ,"); none left would mean every statement.
  if (options.only.empty() && app.count("--only") != 0) {
    err << "--only: no statement named\nRun with --help for more information.\n";
    parsed.status = kUsageStatus;
    return parsed;
  }
  if (options.result_dir.empty() && app.count("--result-dir") != 0) {
    err << "--result-dir: the directory name is empty\nRun with --help for more information.\n";
    parsed.status = kUsageStatus;
    return parsed;
  }
  if ((app.count("--damping") != 0 && !ReadParameter("--damping", damping, &options.parameters.damping, err)) ||
      (app.count("--forcing") != 0 && !ReadParameter("--forcing", forcing, &options.parameters.forcing, err))) {
    parsed.status = kUsageStatus;
    return parsed;
  }
  parsed.run = true;
  return parsed;
}
