/*
 * Draws single figures through DrawIO into a scratch file and compares the PostScript text byte
 * for byte. A test hands a lambda to the fixture, which opens a fresh writer, runs the lambda,
 * lets the writer go out of scope, and returns what follows the fixed header. The expected strings
 * therefore pin corner order, number format, midpoint rounding and the transform together. Further
 * tests cover a file with no figures, reopening, and what reaches stdout when the file can or
 * cannot be opened.
 */
#include "draw/draw_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace {

const char kHeader[] = "%!ps \n200 100 translate\n20 20 scale\n0.0001 setlinewidth\n\n";
// Starts with a space because it follows the last coordinate pair directly. Both this and the
// first half of an expected line are character arrays or literals, so one side must be wrapped in
// std::string before + works.
const char kClosedEnd[] = " lineto closepath 0 0 0 setrgbcolor stroke \n";

INTERVAL P(double v) { return INTERVAL(v); }

SearchingArea Box(double x0, double x1, double y0, double y1) {
  return SearchingArea(INTERVAL(x0, x1), INTERVAL(y0, y1));
}

// Corners A, B, C, D as point intervals.
Parallelogram PointQuad(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
  // Fields go corner by corner, x before y, unlike LineSegment, which takes both x values first.
  return Parallelogram{P(ax), P(ay), P(bx), P(by), P(cx), P(cy), P(dx), P(dy)};
}

// The double just below 1.000005: [q, 1.000005] has the exact midpoint
// q + 2^-53, a tie that round-to-nearest resolves to q (even mantissa), which
// prints as 1; rounding upward gives 1.000005, which prints as 1.00001.
const double kBelowTie = std::nextafter(1.000005, 0.0);

class DrawIOTest : public ScratchDirTest {
 protected:
  // Draws with a fresh writer and returns the file's text after the header.
  std::string Figures(const std::function<void(DrawIO&)>& draw) {
    {
      // The inner scope ends the writer's life before the file is read; reading inside it could
      // miss text not yet in place.
      DrawIO out("figure.ps");
      draw(out);
    }
    const std::string text = ReadFile("figure.ps");
    // The array size counts the terminating zero, so one is subtracted to compare and cut at the
    // true header length.
    EXPECT_EQ(text.substr(0, sizeof(kHeader) - 1), kHeader);
    return text.substr(sizeof(kHeader) - 1);
  }
};

TEST_F(DrawIOTest, EmptyDrawingHoldsExactlyTheHeader) {
  { DrawIO out("empty.ps"); }
  EXPECT_EQ(ReadFile("empty.ps"), kHeader);
}

TEST_F(DrawIOTest, ReopeningTruncates) {
  {
    DrawIO out("again.ps");
    out << Box(0, 1, 0, 1);
  }
  { DrawIO out("again.ps"); }
  // The second writer draws nothing, so a box left from the first would show up after the header.
  EXPECT_EQ(ReadFile("again.ps"), kHeader);
}

struct FigureCase {
  const char* what;
  std::function<void(DrawIO&)> draw;
  std::string line;
};

TEST_F(DrawIOTest, EachFigureIsOneLine) {
  const std::vector<FigureCase> cases = {
      {"starting box, upper right corner first, counter-clockwise",
       [](DrawIO& d) { d << Box(0.0, 6.28, -2.0, 2.0); },
       std::string("6.28 2 moveto 0 2 lineto 0 -2 lineto 6.28 -2") + kClosedEnd},
      {"degenerate box: four equal points, still closed",
       [](DrawIO& d) { d << Box(1.5, 1.5, -0.25, -0.25); },
       std::string("1.5 -0.25 moveto 1.5 -0.25 lineto 1.5 -0.25 lineto 1.5 -0.25") + kClosedEnd},
      {"box bounds in the default format: 6 digits, exponent below 1e-4 and from 1e6",
       [](DrawIO& d) { d << Box(0.00001, 1234567.0, 0.0001, 123456.0); },
       std::string("1.23457e+06 123456 moveto 1e-05 123456 lineto 1e-05 0.0001 lineto 1.23457e+06 0.0001") +
           kClosedEnd},
      {"parallelogram of point corners: A, B, C, D",
       [](DrawIO& d) { d << PointQuad(1.0, -0.985, 1.97, -0.208, 2.266, -0.516, 1.226, -1.35); },
       std::string("1 -0.985 moveto 1.97 -0.208 lineto 2.266 -0.516 lineto 1.226 -1.35") + kClosedEnd},
      {"parallelogram corners at the midpoints of wide fields",
       [](DrawIO& d) {
         // Each coordinate is the middle of its interval: Ax [1, 2] gives 1.5, Ay [-3, -1] gives
         // -2, Bx [4, 4.5] gives 4.25.
         d << Parallelogram{INTERVAL(1, 2), INTERVAL(-3, -1), INTERVAL(4, 4.5), INTERVAL(0, 0.5),
                            INTERVAL(5, 7), INTERVAL(-0.5, 0.5), INTERVAL(-2, 3), INTERVAL(-4, -4)};
       },
       std::string("1.5 -2 moveto 4.25 0.25 lineto 6 0 lineto 0.5 -4") + kClosedEnd},
      {"midpoint taken in round-to-nearest, not upward and not the kit's Mid",
       [](DrawIO& d) {
         const INTERVAL f = INTERVAL(kBelowTie, 1.000005);
         d << Parallelogram{f, f, f, f, f, f, f, f};
       },
       std::string("1 1 moveto 1 1 lineto 1 1 lineto 1 1") + kClosedEnd},
      {"segment from A to B, open path; fields are Ax, Bx, Ay, By",
       [](DrawIO& d) { d << LineSegment{P(7.5), INTERVAL(2.4, 2.5), P(2.0), P(-0.516)}; },
       "7.5 2 moveto 2.45 -0.516 lineto 0 0 0 setrgbcolor stroke \n"},
  };
  for (const FigureCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row reuses the same file name, so a row's text stands alone only because opening
    // truncates.
    EXPECT_EQ(Figures(c.draw), c.line);
  }
}

TEST_F(DrawIOTest, RoundingCaseSeparatesNearestFromUpward) {
  // The midpoint row above only discriminates if the upward midpoint prints
  // differently.
  std::ostringstream upward;
  upward << Mid(INTERVAL(kBelowTie, 1.000005));
  EXPECT_EQ(upward.str(), "1.00001");
}

// Printed value is coordinate times Scale plus offset: x = 1 gives 1 * 2 + 10 = 12 and y = 3 gives
// 3 * 2 - 1 = 5. Offsetting first would give 22 for that x. The parallelogram's Ax [1, 2] has
// midpoint 1.5 and prints 13, so midpoints go through the same transform.
TEST_F(DrawIOTest, TransformScalesThenOffsets) {
  const std::string text = Figures([](DrawIO& d) {
    d.OffsetX = 10.0;
    d.OffsetY = -1.0;
    d.Scale = 2.0;
    d << Box(0.0, 1.0, 2.0, 3.0);
    d << Parallelogram{INTERVAL(1, 2), P(0), P(0), P(0), P(0), P(0), P(0), INTERVAL(0.5, 1.5)};
    d << LineSegment{P(1), P(2), P(3), P(4)};
  });
  EXPECT_EQ(text, std::string("12 5 moveto 10 5 lineto 10 3 lineto 12 3") + kClosedEnd +
                      "13 -1 moveto 10 -1 lineto 10 -1 lineto 10 1" + kClosedEnd +
                      "12 5 moveto 14 7 lineto 0 0 0 setrgbcolor stroke \n");
}

TEST_F(DrawIOTest, ChainedWritesAppendInOrder) {
  const SearchingArea first = Box(0, 1, 0, 1);
  const Parallelogram second = PointQuad(1, 1, 2, 1, 2, 0, 1, 0);
  const SearchingArea third = Box(-1, 0, -1, 0);
  const std::string text = Figures([&](DrawIO& d) {
    DrawIO& result = d << first << second << third;
    // Compares addresses, so a chain that continued on some other writer would fail even if its
    // text looked right.
    EXPECT_EQ(&result, &d);
  });
  EXPECT_EQ(text, std::string("1 1 moveto 0 1 lineto 0 0 lineto 1 0") + kClosedEnd +
                      "1 1 moveto 2 1 lineto 2 0 lineto 1 0" + kClosedEnd + "0 0 moveto -1 0 lineto -1 -1 lineto 0 -1" +
                      kClosedEnd);
}

TEST_F(DrawIOTest, UnopenableFileSaysHibaAndDropsWrites) {
  testing::internal::CaptureStdout();
  {
    DrawIO out("no-such-directory/figure.ps");
    out << Box(0, 1, 0, 1) << PointQuad(1, 1, 2, 1, 2, 0, 1, 0) << LineSegment{P(0), P(1), P(0), P(1)};
  }
  // Read after the writer is destroyed, so the single line covers opening, three dropped writes
  // and destruction.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Hiba\n");
  EXPECT_FALSE(std::filesystem::exists("no-such-directory"));
}

TEST_F(DrawIOTest, OpenFileWritesNothingToStdout) {
  testing::internal::CaptureStdout();
  {
    DrawIO out("quiet.ps");
    out << Box(0, 1, 0, 1);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
