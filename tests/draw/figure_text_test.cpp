// Figure lines formatted ahead (on the workers) must be the text a default
// output stream writes, bit for bit, or the drawings would depend on the
// number of jobs and differ from earlier runs.
#include "draw/figure_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The line of a box at its bounds, written with a default std::ostream. A
// bound is drawn at 0 + 1 * bound (the default frame), so -0 is drawn as 0.
std::string StreamLine(double x0, double x1, double y0, double y1) {
  x0 += 0.0, x1 += 0.0, y0 += 0.0, y1 += 0.0;
  std::ostringstream s;
  s << x1 << " " << y1 << " moveto " << x0 << " " << y1 << " lineto " << x0 << " " << y0 << " lineto " << x1 << " "
    << y0 << " lineto closepath 0 0 0 setrgbcolor stroke \n";
  return s.str();
}

std::string BoxPath(double x0, double x1, double y0, double y1) {
  std::string line;
  AppendBoxPath(line, SearchingArea(INTERVAL(x0, x1), INTERVAL(y0, y1)));
  return line;
}

TEST(FigureText, NumbersAreWrittenAsADefaultStreamWritesThem) {
  // Ties and carries at the sixth digit, the switch to exponents below 1e-4
  // and from 1e6, subnormals, the extremes.
  const std::vector<double> edges = {0.0,     1e-5,    0.0001,   0.00009999995, 123456.5,  999999.5,
                                     9999995, 1.0000005, 2.5e-5, 1e21,          5e-324,    2.2250738585072014e-308,
                                     std::numeric_limits<double>::max(), 0.1 + 0.2, 6.283185307179586, 1234567.0};
  for (const double v : edges) {
    SCOPED_TRACE(v);
    EXPECT_EQ(BoxPath(-v, v, v, v), StreamLine(-v, v, v, v));
  }
  std::mt19937_64 random(20270102);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 20000; ++i) {
    double v[4];
    for (double& x : v) x = std::ldexp(mantissa(random), exponent(random));
    // Short decimals too, which sit on or next to a six-digit boundary.
    v[2] = std::round(v[2] * 1e6) / 1e6;
    std::uint64_t bits = random();
    std::memcpy(&v[3], &bits, sizeof bits);
    if (!std::isfinite(v[3])) v[3] = 1.0;
    const std::string expected = StreamLine(std::min(v[0], v[1]), std::max(v[0], v[1]), std::min(v[2], v[3]),
                                            std::max(v[2], v[3]));
    ASSERT_EQ(BoxPath(std::min(v[0], v[1]), std::max(v[0], v[1]), std::min(v[2], v[3]), std::max(v[2], v[3])),
              expected);
  }
}

}  // namespace
