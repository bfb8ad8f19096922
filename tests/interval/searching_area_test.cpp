#include <gtest/gtest.h>
#include "interval/searching_area.h"
TEST(SearchingAreaSmoke, CutStartingBox) {
  SearchingArea box(INTERVAL(0.0, 6.28), INTERVAL(-2.0, 2.0)), lo, hi;
  box.Cut(lo, hi);
  EXPECT_EQ(lo(1).sup, 3.14);
  EXPECT_EQ(hi(1).inf, 3.14);
}
