#include "proof/progress_line.h"

#include <unistd.h>

#include <chrono>
#include <iostream>

namespace {

// Carriage return, then erase to the end of the line.
const char kRewind[] = "\r\033[K";
// The cursor goes back to the start of the line after the text, so that a
// message another part of the program writes to standard error overwrites the
// progress text instead of being appended to it.
const char kReturn[] = "\r";

std::ostream* TerminalStderr() { return isatty(STDERR_FILENO) ? &std::cerr : nullptr; }

}  // namespace

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ProgressLine::ProgressLine(const char* statement) : ProgressLine(statement, TerminalStderr(), SteadySeconds) {}

ProgressLine::ProgressLine(const char* statement, std::ostream* sink, Clock clock)
    : statement_(statement), sink_(sink), clock_(clock), start_(sink ? clock() : 0.0) {}

ProgressLine::~ProgressLine() {
  if (written_) *sink_ << kRewind << std::flush;
}

void ProgressLine::Update(int examined, std::size_t on_stack) {
  if (sink_ == nullptr) return;
  const double now = clock_();
  if (written_ && now - last_write_ < kMinInterval) return;
  const long elapsed = static_cast<long>(now - start_);
  *sink_ << kRewind << statement_ << ": " << examined << " boxes examined, " << on_stack << " on the stack, "
         << elapsed << " s" << kReturn << std::flush;
  last_write_ = now;
  written_ = true;
}
