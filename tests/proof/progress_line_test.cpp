// The live progress line and what the run shows around it.
#include "proof/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "proof/run_display.h"

namespace {

// The tests move this clock by hand, so none of them has to sleep. It is shared, so a test whose
// result depends on the time sets it first.
double g_now = 0.0;
double FakeClock() { return g_now; }

// The carriage return goes to the start of the line and the escape sequence erases from there to
// its end, so a shorter text leaves no remains of a longer one.
const std::string kRewind = "\r\033[K";

struct Step {
  double at;          // clock reading at the update
  std::string text;
  std::string shown;  // what the update adds to the stream ("" when throttled)
};

TEST(ProgressLine, RewritesInPlaceAtMostEveryFifthOfASecond) {
  g_now = 100.0;
  std::ostringstream sink;
  // The interval runs from the last text shown, not from the last attempt: "four" at 100.2 appears
  // although "three" was refused at 100.19.
  const Step steps[] = {
      {100.0, "one", kRewind + "one\r"},
      {100.1, "two", ""},
      {100.19, "three", ""},
      {100.2, "four", kRewind + "four\r"},
      {161.9, "five", kRewind + "five\r"},
  };
  {
    // The inner block destroys the line before the stream is read again, because the destructor
    // does the last erasing.
    ProgressLine line(&sink, FakeClock);
    for (const Step& step : steps) {
      SCOPED_TRACE(step.text);
      const std::string before = sink.str();
      g_now = step.at;
      // Due has to be asked before Show, which restarts the interval when it writes.
      EXPECT_EQ(line.Due(), !step.shown.empty());
      line.Show(step.text);
      EXPECT_EQ(sink.str().substr(before.size()), step.shown);
    }
  }
  const std::string text = sink.str();
  // Without this check a shorter text would make the unsigned subtraction below wrap around.
  ASSERT_GE(text.size(), kRewind.size());
  EXPECT_EQ(text.substr(text.size() - kRewind.size()), kRewind) << "the line is not erased at the end";
}

TEST(ProgressLine, WritesNothingWithoutTextOrWithoutSink) {
  std::ostringstream sink;
  { ProgressLine line(&sink, FakeClock); }
  EXPECT_EQ(sink.str(), "");
  // With a null sink each call must be harmless, so callers need no check of their own.
  ProgressLine silent(nullptr, FakeClock);
  EXPECT_FALSE(silent.Due());
  silent.Show("x");
  silent.Erase();
}

// Times of 0.25 and 0.5 are exact in binary, so printed values and sums have no rounding to allow
// for. The settled count is that of the leaves when each cut makes two parts: 45 boxes give 23.
StatementOutcome Outcome(const char* name, StatementVerdict verdict, long examined, bool complete = true) {
  StatementOutcome o;
  o.name = name;
  o.verdict = verdict;
  o.examined = examined;
  o.settled = (examined + 1) / 2;
  o.max_stack = 8;
  o.cpu_seconds = 0.25;
  o.wall_seconds = 0.5;
  o.files_complete = complete;
  return o;
}

TEST(RunDisplay, LiveLineShowsPositionBoxesSettledShareAndTime) {
  g_now = 10.0;
  std::ostringstream err;
  RunDisplay display(err, true, 10, FakeClock);
  display.Started("Cond11");
  display.Finished(Outcome("Cond11", StatementVerdict::kProved, 45));
  display.Started("Cond12");
  g_now = 13.0;
  // The run's total adds the finished 45 boxes to the current 100, giving 145, and the clock has
  // moved from 10 to 13, giving 3 s.
  display.Progress(100, 0.25);
  const std::string text = err.str();
  EXPECT_NE(text.find("[2/10] Cond12: 100 boxes, 25.0% of the area settled; run: 145 boxes, 3 s\r"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("proved"), std::string::npos) << "a finished statement is not written on a terminal";
}

TEST(RunDisplay, OffATerminalOnePlainLinePerStatement) {
  std::ostringstream err;
  RunDisplay display(err, false, 3, FakeClock);
  display.Started("Cond11");
  // Off a terminal this update must leave no trace in the exact text expected below.
  display.Progress(1, 0.5);
  display.Finished(Outcome("Cond11", StatementVerdict::kProved, 45));
  display.Started("Cond12");
  display.Finished(Outcome("Cond12", StatementVerdict::kFailed, 7, false));
  EXPECT_EQ(err.str(),
            "[1/3] Cond11: proved, 45 boxes, largest stack 8, 0.25 s CPU, 0.50 s wall\n"
            "[2/3] Cond12: FAILED, 7 boxes, largest stack 8, 0.25 s CPU, 0.50 s wall, files incomplete\n");
  EXPECT_EQ(display.outcomes().size(), 2u);
}

TEST(SummaryTable, RowPerChosenStatementSkippedOnesIncluded) {
  std::ostringstream table;
  // Cond13 has no outcome and so appears as skipped. The last row sums the others: 45 + 9 = 54
  // boxes, 0.25 + 0.25 = 0.50 s of CPU time. The star marks the statement whose files are
  // incomplete.
  WriteSummaryTable(table, {"Cond11", "Cond12", "Cond13"},
                    {Outcome("Cond11", StatementVerdict::kProved, 45),
                     Outcome("Cond12", StatementVerdict::kFailed, 9, false)});
  EXPECT_EQ(table.str(),
            "statement  verdict          boxes max stack     CPU s    wall s\n"
            "Cond11     proved              45         8      0.25      0.50\n"
            "Cond12     FAILED*              9         8      0.25      0.50\n"
            "Cond13     skipped\n"
            "all        1 of 3              54                0.50      1.00\n");
}

}  // namespace
