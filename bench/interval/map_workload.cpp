// A fixed workload for instruction counts: maps a few boxes once each and
// prints the image widths (so that a change in the product that alters the
// enclosures shows). Run under valgrind --tool=callgrind to compare variants of
// the interval layer; unlike timings, the counts do not depend on the load.
#include <cstdio>
#include <iostream>
#include <sstream>

#include "flow/flow_map.h"

int main() {
  Init();
  struct Box {
    double a, w, r;
  };
  constexpr Box kBoxes[] = {{0.5, 0.3, 5e-4}, {2.4, -0.2, 5e-5}, {3.0, 1.0, 5e-3}};
  std::ostringstream sink;
  std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
  double widths[3][2] = {};
  for (int i = 0; i < 3; ++i) {
    const Box& b = kBoxes[i];
    const SearchingArea image = Map(SearchingArea(INTERVAL(b.a - b.r, b.a + b.r), INTERVAL(b.w - b.r, b.w + b.r)), 1, 0);
    if (Dimension(image) == 2) {
      widths[i][0] = Diam(image(1));
      widths[i][1] = Diam(image(2));
    }
  }
  std::cout.rdbuf(old);
  for (auto& w : widths) std::printf("%.17g %.17g\n", w[0], w[1]);
  return 0;
}
