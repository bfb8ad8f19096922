// The pause between polls of a waiting rank: none right after a message (a
// worker that just sent its result gets its next cell without delay), growing
// while nothing arrives, and never longer than kLongest (which bounds how
// late a waiting rank sees a message).
#include "scan/mpi/poll_pause.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using std::chrono::microseconds;

// The pauses of polls that find nothing, until the pause stops growing.
std::vector<microseconds> PausesUntilSteady(PollPause& pause) {
  std::vector<microseconds> pauses = {pause.Take()};
  for (int k = 0; k < 64; ++k) {
    pauses.push_back(pause.Take());
    if (pauses.back() == pauses[pauses.size() - 2]) break;
  }
  return pauses;
}

TEST(PollPause, GrowsFromNothingToTheLongestWhileNothingArrivesAndStartsAgainAfterAMessage) {
  struct Case {
    const char* what;
    int polls_before;  // empty polls before the message; -1: no message yet
  };
  for (const Case& c : {Case{"a new pause", -1}, Case{"a message in the middle of the growth", 2},
                        Case{"a message after a long wait", 100}}) {
    SCOPED_TRACE(c.what);
    PollPause pause;
    for (int k = 0; k < c.polls_before; ++k) pause.Take();
    if (c.polls_before >= 0) pause.Heard();
    const std::vector<microseconds> pauses = PausesUntilSteady(pause);
    EXPECT_EQ(pauses.front(), microseconds(0));
    EXPECT_EQ(pauses[1], PollPause::kFirst);
    for (std::size_t k = 1; k + 1 < pauses.size(); ++k) EXPECT_GT(pauses[k], pauses[k - 1]) << k;
    EXPECT_EQ(pauses.back(), PollPause::kLongest);
    // The longest is reached within a few milliseconds of silence, so a rank
    // that waits long polls about 1/kLongest times a second.
    microseconds silence(0);
    for (const microseconds p : pauses) silence += p;
    EXPECT_LE(silence, 4 * PollPause::kLongest);
    for (int k = 0; k < 100; ++k) EXPECT_EQ(pause.Take(), PollPause::kLongest);
  }
}

}  // namespace
