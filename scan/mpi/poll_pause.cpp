/*
 * Yields on the first wait, then sleeps ever longer.
 */
#include "scan/mpi/poll_pause.h"

#include <algorithm>
#include <thread>

std::chrono::microseconds PollPause::Take() {
  const std::chrono::microseconds pause = next_;
  // In microseconds: 0, 20, 40 up to 640, then 1000, since 1280 is capped.
  next_ = next_.count() == 0 ? kFirst : std::min(2 * next_, kLongest);
  return pause;
}

void PollPause::Wait() {
  const std::chrono::microseconds pause = Take();
  if (pause.count() == 0) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(pause);
  }
}
