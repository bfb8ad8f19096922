// What one statement's proof reports to the rest of the run: its verdict,
// counts and times, and whether every result file was written completely.
#pragma once

#include <cstddef>
#include <string>

#include "interval/searching_area.h"

enum class StatementVerdict { kProved, kFailed, kInterrupted };

// What became of a failed statement when a refutation was looked for.
enum class RefutationResult { kNotTried, kRefuted, kUndecided };

struct StatementOutcome {
  std::string name;
  StatementVerdict verdict = StatementVerdict::kFailed;
  long examined = 0;            // boxes taken from the stack
  long settled = 0;             // boxes settled (leaves of the bisection tree)
  std::size_t max_stack = 0;    // largest stack right after a cut
  double cpu_seconds = 0.0;     // processor time of the whole process while the statement ran
  double wall_seconds = 0.0;
  bool files_complete = true;   // false when a result file could not be written
  SearchingArea failed_box;     // kFailed: the open box too small to cut
  RefutationResult refutation = RefutationResult::kNotTried;  // kFailed only
  SearchingArea witness;        // kRefuted: the witness box (angle, velocity)

  bool proved() const { return verdict == StatementVerdict::kProved; }
};

// Follows the statements of a run as they are proved.
class StatementObserver {
 public:
  virtual ~StatementObserver() = default;
  virtual void Started(const std::string& /*name*/) {}
  // settled_share: the part of the starting box's area already settled.
  virtual void Progress(long /*examined*/, double /*settled_share*/) {}
  virtual void Finished(const StatementOutcome& /*outcome*/) {}
};
