#include "proof/progress_line.h"

#include <chrono>
#include <ostream>

namespace {

// Carriage return, then erase to the end of the line.
const char kRewind[] = "\r\033[K";
// The cursor goes back to the start of the line after the text, so that a
// message another part of the program writes to the same terminal overwrites
// the progress text instead of being appended to it.
const char kReturn[] = "\r";

}  // namespace

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ProgressLine::ProgressLine(std::ostream* sink, Clock clock) : sink_(sink), clock_(clock) {}

ProgressLine::~ProgressLine() { Erase(); }

bool ProgressLine::Due() const { return sink_ != nullptr && (!shown_ || clock_() - last_write_ >= kMinInterval); }

void ProgressLine::Show(const std::string& text) {
  if (!Due()) return;
  *sink_ << kRewind << text << kReturn << std::flush;
  last_write_ = clock_();
  shown_ = true;
}

void ProgressLine::Erase() {
  if (!shown_) return;
  *sink_ << kRewind << std::flush;
  shown_ = false;
}
