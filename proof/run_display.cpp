/*
 * Shows how a run advances and keeps the outcome of each finished statement. For one statement the
 * calls come as Started, Progress per examined box, then Finished. On a terminal Progress rewrites
 * a single line; elsewhere it stays silent and Finished prints one line instead. WriteSummaryTable
 * works apart from the class, on the outcomes it is handed.
 */
#include "proof/run_display.h"

#include <cstdio>
#include <ostream>

namespace {

std::string Format(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof(text), format, value);
  return text;
}

// The pointer leads into the caller's vector and holds only while that is unchanged; null means
// the statement has no outcome.
const StatementOutcome* Find(const std::vector<StatementOutcome>& outcomes, const std::string& name) {
  for (const StatementOutcome& outcome : outcomes) {
    if (outcome.name == name) return &outcome;
  }
  return nullptr;
}

void Row(std::ostream& out, const std::string& name, const std::string& verdict, const std::string& boxes,
         const std::string& stack, const std::string& cpu, const std::string& wall) {
  char text[128];
  // The widths are minimums: a longer name pushes the later columns right instead of being cut.
  std::snprintf(text, sizeof(text), "%-10s %-12s %9s %9s %9s %9s", name.c_str(), verdict.c_str(), boxes.c_str(),
                stack.c_str(), cpu.c_str(), wall.c_str());
  std::string row = text;
  // Empty cells leave padding, so a skipped statement's row would otherwise end in blanks.
  row.erase(row.find_last_not_of(' ') + 1);
  out << row << "\n";
}

}  // namespace

const char* VerdictWord(StatementVerdict verdict) {
  switch (verdict) {
    case StatementVerdict::kProved:
      return "proved";
    case StatementVerdict::kFailed:
      return "FAILED";
    case StatementVerdict::kInterrupted:
      return "interrupted";
  }
  return "";
}

// The refutation result counts only for a failed statement; if none was looked for, the word stays
// "FAILED".
const char* OutcomeWord(const StatementOutcome& outcome) {
  if (outcome.verdict == StatementVerdict::kFailed) {
    if (outcome.refutation == RefutationResult::kRefuted) return "refuted";
    if (outcome.refutation == RefutationResult::kUndecided) return "undecided";
  }
  return VerdictWord(outcome.verdict);
}

// Without a live terminal the line gets a null sink, so Due is false and Progress does nothing.
RunDisplay::RunDisplay(std::ostream& out, bool live, int total, ProgressLine::Clock clock)
    : out_(out), live_(live), total_(total), clock_(clock), line_(live ? &out : nullptr, clock), run_start_(clock()) {}

// The current statement is not yet in outcomes_, hence the + 1: with two finished of 13 it reads
// "[3/13]". Finished must therefore print before it appends.
std::string RunDisplay::Position() const {
  return "[" + std::to_string(outcomes_.size() + 1) + "/" + std::to_string(total_) + "] " + current_;
}

void RunDisplay::Started(const std::string& name) { current_ = name; }

void RunDisplay::Progress(long examined, double settled_share) {
  // Tested here as well as in Show, to spare building the text for every box.
  if (!line_.Due()) return;
  line_.Show(Position() + ": " + std::to_string(examined) + " boxes, " + Format("%.1f", 100.0 * settled_share) +
             "% of the area settled; run: " + std::to_string(run_boxes_ + examined) + " boxes, " +
             Format("%.0f", clock_() - run_start_) + " s");
}

void RunDisplay::Finished(const StatementOutcome& outcome) {
  line_.Erase();
  if (!live_) {
    out_ << Position() << ": " << OutcomeWord(outcome) << ", " << outcome.examined << " boxes, largest stack "
         << outcome.max_stack << ", " << Format("%.2f", outcome.cpu_seconds) << " s CPU, "
         << Format("%.2f", outcome.wall_seconds) << " s wall" << (outcome.files_complete ? "" : ", files incomplete")
         << "\n"
         << std::flush;
  }
  // run_boxes_ covers finished statements only; Progress adds the current count, so 1000 finished
  // and 250 examined show as 1250.
  run_boxes_ += outcome.examined;
  outcomes_.push_back(outcome);
}

void WriteSummaryTable(std::ostream& out, const std::vector<std::string>& chosen,
                       const std::vector<StatementOutcome>& outcomes) {
  Row(out, "statement", "verdict", "boxes", "max stack", "CPU s", "wall s");
  long boxes = 0;
  double cpu = 0.0, wall = 0.0;
  int proved = 0;
  // Rows follow chosen, so statements the run never reached appear as skipped. They add nothing to
  // the sums but count in the last row's "3 of 5".
  for (const std::string& name : chosen) {
    const StatementOutcome* outcome = Find(outcomes, name);
    if (outcome == nullptr) {
      Row(out, name, "skipped", "", "", "", "");
      continue;
    }
    std::string verdict = OutcomeWord(*outcome);
    if (!outcome->files_complete) verdict += "*";
    Row(out, name, verdict, std::to_string(outcome->examined), std::to_string(outcome->max_stack),
        Format("%.2f", outcome->cpu_seconds), Format("%.2f", outcome->wall_seconds));
    boxes += outcome->examined;
    cpu += outcome->cpu_seconds;
    wall += outcome->wall_seconds;
    proved += outcome->proved();
  }
  Row(out, "all", std::to_string(proved) + " of " + std::to_string(chosen.size()), std::to_string(boxes), "",
      Format("%.2f", cpu), Format("%.2f", wall));
}
