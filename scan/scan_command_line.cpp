/*
 * Turns the arguments of pendulum_scan into ScanOptions, or into an exit status with the text
 * already printed. CLI11 writes the values straight into the options and runs the checks attached
 * to them; an empty value after "=", an empty folder name and an empty statement list are tested
 * by hand around the parse. The run flag is set only at the very end, so each earlier return tells
 * the caller to exit with the status.
 */
#include "scan/scan_command_line.h"

#include <CLI/CLI.hpp>

#include "proof/build_info.h"
#include "proof/option_grammar.h"

namespace {

constexpr int kUsageStatus = 2;
// The options recorded in ScanOptions::given. Each name must also be registered with the parser
// below, because CLI11's count throws for a name it does not know.
const char* const kSettings[] = {"--damping", "--forcing", "--grid", "--min-cell", "--only", "--every-statement"};

CLI::Validator ParameterText(const char* option) {
  // CLI11 takes an empty string as "accepted" and any other as the error message. The lambda keeps
  // only the pointer, so the option name must outlive the parser; the callers pass literals.
  return CLI::Validator(
      [option](std::string& text) {
        return option_grammar::IsParameterText(text) ? std::string()
                                                     : option_grammar::BadParameterMessage(option, text);
      },
      "", "LO:HI");
}

// Takes its own copy of the result, so a caller can return the refusal in one statement; options
// read so far stay in it.
ParsedScanCommandLine Refused(ParsedScanCommandLine parsed, std::ostream& err, const std::string& message) {
  err << message << "\nRun with --help for more information.\n";
  parsed.status = kUsageStatus;
  parsed.run = false;
  return parsed;
}

}  // namespace

ParsedScanCommandLine ParseScanCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  ParsedScanCommandLine parsed;
  if (const char* word = option_grammar::EmptyInlineValue(argc, argv)) {
    return Refused(parsed, err, std::string(word) + ": the value after \"=\" is empty");
  }
  ScanOptions& o = parsed.options;
  // Collected apart from the options, because one value may name several statements;
  // SplitStatementList makes the final list after the parse.
  std::vector<std::string> only;
  CLI::App app{
      "Proves the statements for every parameter box (c, A) of a window of x'' + c x' + sin x = A cos t:\n"
      "a grid of cells, each cell that is neither proved nor refuted split in four down to the smallest\n"
      "cell. Writes the journal, the compressed certificates of proved and refuted cells, scan.json,\n"
      "cells.csv and region.json into --out. Exit status: 0 every cell proved and written, 1 some cells\n"
      "refuted or undecided, 2 bad input or a file that could not be written, 130/143 interrupted by\n"
      "SIGINT/SIGTERM (finish with --resume).",
      "pendulum_scan"};
  app.set_version_flag("--version", std::string("pendulum_scan ") + BuildVersion() + " (" + BuildCompiler() + ")");
  // default_str only sets what --help shows. The default itself is the value the field already
  // holds from ScanOptions, so the two cannot drift apart.
  app.add_option("--damping", o.damping, "Window of the damping c, LO:HI (decimals)")
      ->check(ParameterText("--damping"))
      ->default_str(o.damping);
  app.add_option("--forcing", o.forcing, "Window of the forcing amplitude A, LO:HI (decimals)")
      ->check(ParameterText("--forcing"))
      ->default_str(o.forcing);
  // Unlike the windows, --grid and --min-cell have no check attached: their text is passed on as
  // typed.
  app.add_option("--grid", o.grid, "Starting grid NxM: N cells in c, M in A")->default_str(o.grid);
  app.add_option("--min-cell", o.min_cell, "Smallest cell side as a fraction of the window's sides (1/64 or 0.015625)")
      ->default_str(o.min_cell);
  app.add_option("--only", only, "Prove only these statements in every cell, e.g. Cond11,Cond12")
      ->check(option_grammar::StatementList());
  app.add_flag("--no-refute", o.no_refute,
               "Split every cell that is not proved, without looking for a refutation (the cells of a scan as "
               "before refutations; for measuring their cost)");
  app.add_flag("--every-statement", o.every_statement,
               "Try every statement in every cell, also after one failed (per-statement maps)");
  // Both checks must pass: a plain decimal count, then the range up to kMaxJobs.
  app.add_option("--jobs", o.jobs, "Worker threads (0: every core)")
      ->check(option_grammar::DecimalCount())
      ->check(CLI::Range(0, option_grammar::kMaxJobs))
      ->default_str("0");
  app.add_option("--out", o.out, "The scan folder")
      ->check(option_grammar::NotAnOption())
      ->type_name("DIR")
      ->default_str(o.out);
  // The pointer is kept for --reprove-missing, which CLI11 refuses when --resume is not given.
  CLI::Option* resume = app.add_flag("--resume", o.resume,
               "Finish the scan in --out without redoing its finished cells; settings not given are the journal's");
  app.add_flag("--estimate", o.estimate,
               "Print the expected number of cells and time (from a few sample cells, or from the journal in "
               "--out) and stop");
  app.add_flag("--check", o.check,
               "Verify every proved cell's certificates with pendulum_check (PENDULUM_CHECK_EXE, or the build's "
               "check/pendulum_check) while the scan goes on");
  app.add_flag("--reprove-missing", o.reprove_missing,
               "With --resume: prove again the proved cells whose certificates are missing")
      ->needs(resume);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help and --version as exceptions too, with code 0. Its error codes, such as
    // 105 for a failed check, all become status 2.
    const int code = app.exit(e, out, err);
    parsed.status = code == 0 ? 0 : kUsageStatus;
    return parsed;
  }
  if (o.out.empty()) return Refused(parsed, err, "--out: the folder name is empty");
  o.only = option_grammar::SplitStatementList(only);
  // None left would mean every statement (CLI11 reads "[]" as an empty list).
  if (o.only.empty() && app.count("--only") != 0) return Refused(parsed, err, "--only: no statement named");
  // A value equal to the default still counts as given, so --grid 8x8 with --resume is told apart
  // from no --grid at all.
  for (const char* setting : kSettings) {
    if (app.count(setting) != 0) o.given.insert(setting);
  }
  parsed.run = true;
  return parsed;
}
