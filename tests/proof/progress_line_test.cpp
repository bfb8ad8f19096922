#include "proof/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

double g_now = 0.0;
double FakeClock() { return g_now; }

const std::string kRewind = "\r\033[K";

struct Step {
  double at;        // clock reading at the update
  int examined;
  int on_stack;
  std::string shown;  // what the update adds to the stream ("" when throttled)
};

TEST(ProgressLine, RewritesInPlaceAtMostEveryFifthOfASecond) {
  g_now = 100.0;
  std::ostringstream sink;
  const Step steps[] = {
      {100.0, 1, 0, kRewind + "Cond32: 1 boxes examined, 0 on the stack, 0 s\r"},
      {100.1, 2, 1, ""},
      {100.19, 3, 2, ""},
      {100.2, 4, 3, kRewind + "Cond32: 4 boxes examined, 3 on the stack, 0 s\r"},
      {101.7, 5, 2, kRewind + "Cond32: 5 boxes examined, 2 on the stack, 1 s\r"},
      {161.9, 9000, 17, kRewind + "Cond32: 9000 boxes examined, 17 on the stack, 61 s\r"},
  };
  {
    ProgressLine line("Cond32", &sink, FakeClock);
    for (const Step& step : steps) {
      SCOPED_TRACE(step.examined);
      const std::string before = sink.str();
      g_now = step.at;
      line.Update(step.examined, step.on_stack);
      EXPECT_EQ(sink.str().substr(before.size()), step.shown);
    }
  }
  const std::string text = sink.str();
  ASSERT_GE(text.size(), kRewind.size());
  EXPECT_EQ(text.substr(text.size() - kRewind.size()), kRewind) << "the line is not erased at the end";
}

TEST(ProgressLine, WritesNothingWithoutUpdatesOrWithoutSink) {
  std::ostringstream sink;
  { ProgressLine line("Cond11", &sink, FakeClock); }
  EXPECT_EQ(sink.str(), "");
  ProgressLine silent("Cond11", nullptr, FakeClock);
  silent.Update(1, 0);  // must not touch a stream
}

TEST(ProgressLine, SilentWhenStandardErrorIsNotATerminal) {
  testing::internal::CaptureStderr();  // standard error is now a file
  {
    ProgressLine line("Cond11");
    line.Update(1, 0);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
