/*
 * Carries one run from parsed options to exit status. A log or result directory that cannot be
 * opened ends the run before any proof starts. RunAllStatements then works under the settings
 * built here, while the RunDisplay they point to collects one outcome per statement. Those
 * outcomes feed the interrupt report, summary.json, the table and the exit status, so the display
 * has to outlive the run.
 */
#include "proof/program.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "draw/result_file.h"
#include "flow/flow_map.h"
#include "interval/searching_area.h"
#include "proof/build_info.h"
#include "proof/box_cut.h"
#include "proof/interrupt.h"
#include "proof/parameter_text.h"
#include "proof/run_display.h"
#include "proof/run_settings.h"
#include "proof/summary_json.h"

namespace {

const char kDefaultResultDir[] = "Result";

// An empty choice.only selects every statement. Names come out in catalogue order, whatever order
// the user gave, and a name the catalogue lacks adds nothing.
std::vector<std::string> ChosenNames(const RunChoice& choice) {
  std::vector<std::string> names;
  for (const StatementGroup& group : StatementGroups()) {
    for (const Statement& statement : group.statements) {
      if (choice.only.empty() || choice.only.count(statement.name) != 0) names.push_back(statement.name);
    }
  }
  return names;
}

bool AllComplete(const std::vector<StatementOutcome>& outcomes) {
  for (const StatementOutcome& outcome : outcomes) {
    if (!outcome.files_complete) return false;
  }
  return true;
}

// Counts newline characters, so an unterminated last line is left out ("a\nb" gives 1) and a file
// that cannot be opened gives 0.
long CountLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  long lines = 0;
  for (char c; in.get(c);) lines += c == '\n';
  return lines;
}

std::string SignalName(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal"; }

void ReportInterrupt(int signal, const std::string& result_dir, const std::vector<StatementOutcome>& outcomes) {
  std::cerr << "pendulum_proof: interrupted by " << SignalName(signal) << ".";
  // The last outcome is marked interrupted only when the signal stopped a statement midway. After
  // a signal between two statements no files were removed, and the sentence is left out.
  if (!outcomes.empty() && outcomes.back().verdict == StatementVerdict::kInterrupted) {
    std::cerr << " The unfinished files of " << outcomes.back().name << " were removed;";
  }
  std::cerr << " the files of the statements finished before are complete in " << result_dir << "/.\n";
}

// The facts are written before this file's own success is known, so their files_complete speaks
// only for the statements' files.
bool WriteSummary(const std::string& path, const RunFacts& facts, const std::vector<std::string>& chosen,
                  const std::vector<StatementOutcome>& outcomes) {
  ResultFile file(path);
  WriteSummaryJson(file, facts, StatementGroups(), chosen, outcomes);
  return file.Commit();
}

}  // namespace

// The order of the tests is the ranking: an interrupt by SIGINT (2) gives 130 whatever else
// happened, and a failed statement gives 1 even when files are incomplete too.
int ExitStatus(RunEnd end, bool files_complete, int signal) {
  if (end == RunEnd::kInterrupted) return kExitSignalBase + signal;
  if (end == RunEnd::kSomeFailed) return kExitStatementFailed;
  return files_complete ? kExitProved : kExitFileFailed;
}

int RunProgram(const ProgramOptions& options) {
  const std::string result_dir = options.result_dir.empty() ? kDefaultResultDir : options.result_dir;
  std::ofstream log;
  // Opening the log does not create directories, and it comes before the result directory is made,
  // so the log's own directory must already exist.
  if (!options.log.empty()) {
    log.open(options.log, std::ios::out | std::ios::trunc);
    if (!log.is_open()) {
      std::cerr << "pendulum_proof: cannot create the log " << options.log << ": " << std::strerror(errno) << "\n";
      return kExitFileFailed;
    }
  }
  if (!options.result_dir.empty()) {
    std::error_code error;
    std::filesystem::create_directories(result_dir, error);
    if (error) {
      std::cerr << "pendulum_proof: cannot create " << result_dir << ": " << error.message() << "\n";
      return kExitFileFailed;
    }
  }
  InstallInterruptHandlers();
  Init();

  RunChoice choice;
  choice.only.insert(options.only.begin(), options.only.end());
  choice.pause = !options.no_pause;
  choice.pause_hint = isatty(STDIN_FILENO) && isatty(STDERR_FILENO);
  const std::vector<std::string> chosen = ChosenNames(choice);

  RunDisplay display(std::cerr, isatty(STDERR_FILENO) != 0, static_cast<int>(chosen.size()));
  RunSettings settings;
  settings.result_dir = result_dir;
  settings.jobs = options.jobs;
  settings.reports = !options.quiet;
  // With a null stream ProveStatement sends the solver's messages to std::cerr.
  settings.messages = options.log.empty() ? nullptr : &log;
  settings.observer = &display;
  settings.parameters = options.parameters;
  const bool with_parameters = !IsDefault(options.parameters);
  // A failed statement is searched for a counterexample only in a run over a parameter box.
  settings.refute = with_parameters;
  if (with_parameters) {
    std::cout << "Every statement for x'' + c x' + sin x = A cos t with" << ParameterBoxText(options.parameters)
              << "\n";
  }
  const std::time_t date = std::time(nullptr);

  RunEnd end;
  {
    // Proof takes no settings argument and reads CurrentRunSettings, so they must be in force
    // around the whole run.
    ScopedRunSettings scoped(settings);
    end = RunAllStatements(std::cin, std::cout, choice);
  }
  std::cout.flush();
  const std::vector<StatementOutcome>& outcomes = display.outcomes();
  // An interrupted run returns here and writes neither summary.json nor the table.
  if (end == RunEnd::kInterrupted) {
    ReportInterrupt(InterruptSignal(), result_dir, outcomes);
    return ExitStatus(end, false, InterruptSignal());
  }

  RunFacts facts{BuildVersion(), BuildCompiler(), BuildFlags(), SearchingAreaEps, options.jobs, date,
                 end == RunEnd::kAllProved, AllComplete(outcomes), options.parameters, ParameterEps};
  const std::string summary = result_dir + "/summary.json";
  // WriteSummary stands first so that && cannot skip it when a statement's file has already
  // failed.
  facts.files_complete = WriteSummary(summary, facts, chosen, outcomes) && facts.files_complete;

  if (with_parameters) {
    std::cerr << "Parameter box:" << ParameterBoxText(options.parameters) << " " << kParameterBoundsNote << "\n";
  }
  WriteSummaryTable(std::cerr, chosen, outcomes);
  if (!facts.files_complete) {
    std::cerr << "* Some result files could not be written completely (\"Hiba\" above, reasons on standard error).\n";
  }
  std::cerr << "Results: " << result_dir << "/ (statistics, drawings, certificates, summary.json)\n";
  if (!options.log.empty()) {
    // Closing flushes the last messages, so fail() sees a late write error and CountLines reads
    // the whole file.
    log.close();
    if (log.fail()) {
      std::cerr << "pendulum_proof: cannot write the log " << options.log << "\n";
      facts.files_complete = false;
    }
    std::cerr << "Solver messages: " << options.log << " (" << CountLines(options.log) << " lines)\n";
  }
  // The flush after the run has already brought out errors of buffered output.
  if (!std::cout.good()) {
    std::cerr << "pendulum_proof: cannot write standard output\n";
    facts.files_complete = false;
  }
  return ExitStatus(end, facts.files_complete, 0);
}
