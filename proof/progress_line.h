// A self-updating line of text on a terminal: rewritten in place at most a
// few times a second and erased when it is no longer wanted.
#pragma once

#include <iosfwd>
#include <string>

class ProgressLine {
 public:
  // Seconds on a monotonic clock.
  using Clock = double (*)();

  // Writes to sink (nothing at all when sink is null), reading time from clock.
  ProgressLine(std::ostream* sink, Clock clock);
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  // Erases the line if one is shown.
  ~ProgressLine();

  // True when a new text would be shown: there is a sink, and nothing was
  // shown in the last kMinInterval.
  bool Due() const;
  // Shows text in place of the previous one if Due.
  void Show(const std::string& text);
  // Removes the text shown, leaving the cursor at the start of its line.
  void Erase();

  static constexpr double kMinInterval = 0.2;

 private:
  std::ostream* sink_;
  Clock clock_;
  double last_write_ = 0.0;
  bool shown_ = false;
};

// Seconds on the steady clock.
double SteadySeconds();
