#include "scan/scan_command_line.h"

#include <CLI/CLI.hpp>

#include "proof/build_info.h"
#include "proof/statement_groups.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kMaxJobs = 4096;

std::vector<std::string> StatementNames() {
  std::vector<std::string> names;
  for (const StatementGroup& group : StatementGroups()) {
    for (const Statement& statement : group.statements) names.push_back(statement.name);
  }
  return names;
}

}  // namespace

ParsedScanCommandLine ParseScanCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  ParsedScanCommandLine parsed;
  ScanOptions& o = parsed.options;
  CLI::App app{
      "Proves the statements for every parameter box (c, A) of a window of x'' + c x' + sin x = A cos t:\n"
      "a grid of cells, each cell that is not proved split in four down to the smallest cell. Writes\n"
      "the journal, the compressed certificates of proved cells, scan.json and cells.csv into --out.\n"
      "Exit status: 0 every cell proved and written, 1 some cells not proved, 2 bad input or a file\n"
      "that could not be written, 130/143 interrupted by SIGINT/SIGTERM (finish with --resume).",
      "pendulum_scan"};
  app.set_version_flag("--version", std::string("pendulum_scan ") + BuildCommit() + " (" + BuildCompiler() + ")");
  app.add_option("--damping", o.damping, "Window of the damping c, LO:HI (decimals or fractions)")
      ->default_str(o.damping);
  app.add_option("--forcing", o.forcing, "Window of the forcing amplitude A, LO:HI")->default_str(o.forcing);
  app.add_option("--grid", o.grid, "Starting grid NxM: N cells in c, M in A")->default_str(o.grid);
  app.add_option("--min-cell", o.min_cell, "Smallest cell side as a fraction of the window's sides (1/64 or 0.015625)")
      ->default_str(o.min_cell);
  app.add_option("--only", o.only, "Prove only these statements in every cell, e.g. Cond11,Cond12")
      ->delimiter(',')
      ->check(CLI::IsMember(StatementNames()));
  app.add_option("--jobs", o.jobs, "Worker threads (0: every core)")->check(CLI::Range(0, kMaxJobs))->default_str("0");
  app.add_option("--out", o.out, "The scan folder")->type_name("DIR")->default_str(o.out);
  CLI::Option* resume = app.add_flag("--resume", o.resume, "Finish the scan in --out without redoing its finished cells");
  app.add_flag("--check", o.check,
               "Verify every proved cell's certificates with pendulum_check (PENDULUM_CHECK_EXE, or the build's "
               "check/pendulum_check) while the scan goes on");
  app.add_flag("--reprove-missing", o.reprove_missing,
               "With --resume: prove again the proved cells whose certificates are missing")
      ->needs(resume);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e, out, err);
    parsed.status = code == 0 ? 0 : kUsageStatus;
    return parsed;
  }
  if (o.out.empty()) {
    err << "--out: the folder name is empty\n";
    parsed.status = kUsageStatus;
    return parsed;
  }
  parsed.run = true;
  return parsed;
}
