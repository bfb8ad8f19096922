// A self-updating progress line for long proofs: statement, boxes examined,
// boxes on the stack and elapsed seconds, rewritten in place at most a few
// times a second and erased when the statement ends.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

class ProgressLine {
 public:
  // Seconds on a monotonic clock.
  using Clock = double (*)();

  // Writes to standard error, and only when standard error is a terminal.
  explicit ProgressLine(const char* statement);
  // Writes to sink (nothing at all when sink is null), reading time from clock.
  ProgressLine(const char* statement, std::ostream* sink, Clock clock);
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  // Erases the line if one was written.
  ~ProgressLine();

  // Shows the counts unless the line was rewritten less than kMinInterval ago.
  void Update(int examined, std::size_t on_stack);

  static constexpr double kMinInterval = 0.2;

 private:
  std::string statement_;
  std::ostream* sink_;
  Clock clock_;
  double start_;
  double last_write_ = 0.0;
  bool written_ = false;
};

// Seconds on the steady clock.
double SteadySeconds();
