// The pause between two polls of a rank that waits for a message. None right
// after a message, so that a rank in the middle of an exchange (a result in,
// the next cell out) answers within microseconds; then doubling from kFirst up
// to kLongest while nothing arrives, so that a rank that waits for seconds
// (rank 0 while every worker proves, a worker with no cell left) wakes about
// a thousand times a second instead of ten thousand, and takes that much less
// from the workers that share its cores.
#pragma once

#include <chrono>

class PollPause {
 public:
  static constexpr std::chrono::microseconds kFirst{20};
  static constexpr std::chrono::microseconds kLongest{1000};

  // A message arrived: the next poll follows at once.
  void Heard() { next_ = std::chrono::microseconds(0); }
  // The pause before the next poll, then lengthened: what Wait sleeps.
  std::chrono::microseconds Take();
  // Sleeps Take().
  void Wait();

 private:
  std::chrono::microseconds next_{0};
};
