// What the scan shows: the live progress line with its counts, share and
// estimate; plain lines of finished cells.
#include <gtest/gtest.h>

#include <sstream>

#include "scan/exact_number.h"
#include "scan/scan_display.h"

namespace {

// The displays read the time through FakeClock, so a test sets the elapsed time by assigning
// g_now.
double g_now = 0;
double FakeClock() { return g_now; }

// At level 0 a column is 0.04 / 8 = 0.005 wide and a row 0.08 / 8 = 0.01 high, so L0-1-2 is c from
// 0.085 to 0.09 and A from 0.98 to 0.99.
ScanGeometry Window() {
  mpq_class c_lo, c_hi, a_lo, a_hi;
  ReadExactRange("0.08:0.12", &c_lo, &c_hi);
  ReadExactRange("0.96:1.04", &a_lo, &a_hi);
  return ScanGeometry({c_lo, c_hi}, {a_lo, a_hi}, 8, 8, 3);
}

CellRecord Proved(const ScanGeometry& g, CellId id) {
  CellRecord r;
  r.id = id;
  r.proved = true;
  r.damping = g.Damping(id);
  r.forcing = g.Forcing(id);
  r.examined = 1234;
  r.wall_seconds = 0.5;
  return r;
}

TEST(ScanDisplay, LiveLineCountsCellsShareAndTimeLeft) {
  const ScanGeometry g = Window();
  std::ostringstream out;
  // Set before the display is built, because the 30 s are counted from its construction.
  g_now = 100;
  ScanDisplay display(out, true, g, FakeClock);
  g_now = 130;  // 30 s for 10 cells: 3 s a cell, 54 cells left
  ScanProgress progress;
  progress.done = 10;
  progress.known = 64;
  progress.proved_share = 0.125;
  progress.done_this_run = 10;
  // The 54 cells left at 3 s each make 162 s, shown as 2m42s.
  display.CellFinished(Proved(g, {0, 1, 2}), progress);
  EXPECT_NE(out.str().find("cells 10 of 64 known, 12.5% of the area proved, 30.0s, about 2m42s left"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find('\r'), std::string::npos);
  EXPECT_EQ(out.str().find("cell L0-1-2"), std::string::npos);  // no plain line on a terminal
}

TEST(ScanDisplay, PlainLinesNameTheirPlaceTimeCellBoxAndVerdict) {
  const ScanGeometry g = Window();
  std::ostringstream out;
  g_now = 10;
  ScanDisplay display(out, false, g, FakeClock);
  CellRecord failed = Proved(g, {3, 0, 63});
  failed.proved = false;
  failed.first_failed = "Cond33";
  CellRecord refuted = Proved(g, {0, 7, 7});
  refuted.proved = false;
  refuted.first_failed = refuted.refuted = "Cond33";
  ScanProgress progress;
  progress.known = 64;
  const CellRecord* cells[] = {nullptr, nullptr, nullptr};
  const CellRecord proved = Proved(g, {0, 1, 2});
  cells[0] = &proved;
  cells[1] = &failed;
  cells[2] = &refuted;
  for (const CellRecord* cell : cells) {
    ++progress.done;
    g_now += 1.5;
    display.CellFinished(*cell, progress);
  }
  EXPECT_EQ(out.str(),
            "[1/64] 1.5s cell L0-1-2 c [0.085, 0.09] A [0.98, 0.99]: proved, 1234 boxes, 0.50 s\n"
            "[2/64] 3.0s cell L3-0-63 c [0.08, 0.080625] A [1.03875, 1.04]: undecided (Cond33 failed), 1234 boxes, 0.50 s\n"
            "[3/64] 4.5s cell L0-7-7 c [0.115, 0.12] A [1.03, 1.04]: refuted (Cond33 is false), 1234 boxes, 0.50 s\n");
}

// The live line ticks with the boxes of the cells in progress, at most a few
// times a second, and never runs past the terminal's width.
TEST(ScanDisplay, LiveLineTicksWithBoxesAndFitsTheWidth) {
  const ScanGeometry g = Window();
  std::ostringstream out;
  g_now = 0;
  ScanDisplay display(out, true, g, FakeClock, 40);
  display.Begin(3, 64, 0.125);
  display.BoxesExamined(500);
  const std::size_t first = out.str().size();
  EXPECT_GT(first, 0u);  // shown before any cell ended
  display.BoxesExamined(500);
  EXPECT_EQ(out.str().size(), first);  // not due yet
  g_now = 1;
  display.BoxesExamined(44100);
  const std::string text = out.str().substr(first);
  EXPECT_NE(text.find("cells 3 of 64 known"), std::string::npos) << text;
  // The line between the rewind and the return is cut to 39 characters.
  const std::string shown = text.substr(text.find("\033[K") + 3, text.rfind('\r') - text.find("\033[K") - 3);
  EXPECT_EQ(shown.size(), 39u) << shown;
  ScanDisplay wide(out, true, g, FakeClock, 0);
  wide.BoxesExamined(45100);
  EXPECT_NE(out.str().find("45.1k boxes"), std::string::npos) << out.str();
}

TEST(ShortCount, Formats) {
  const struct {
    long count;
    const char* text;
  } cases[] = {{950, "950"}, {45100, "45.1k"}, {1234567, "1.23M"}};
  for (const auto& c : cases) EXPECT_EQ(ShortCount(c.count), c.text) << c.count;
}

TEST(Duration, Formats) {
  // Seconds are padded to two digits after minutes, and dropped once there are hours: 3725 s is 1
  // h 2 min 5 s and reads 1h02m.
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{0.04, "0.0s"}, {41.26, "41.3s"}, {125, "2m05s"}, {3725, "1h02m"}};
  for (const auto& c : cases) EXPECT_EQ(Duration(c.seconds), c.text) << c.seconds;
}

}  // namespace
