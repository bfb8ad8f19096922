// The largest axis-aligned rectangle of true entries in a grid of booleans:
// the largest parameter rectangle covered by proved cells, on the grid of the
// deepest level.
#pragma once

#include <vector>

struct GridRectangle {
  bool found = false;
  long col_first = 0, col_end = 0;  // columns [col_first, col_end)
  long row_first = 0, row_end = 0;  // rows [row_first, row_end)
  long Area() const { return found ? (col_end - col_first) * (row_end - row_first) : 0; }
};

// covered[col * rows + row]. Among rectangles of the largest area, the one
// whose (row_end, col_first, row_first) is smallest, so the answer is unique.
// O(cols * rows): for each row as the top edge, the heights of covered runs
// below it form a histogram whose largest rectangle a stack finds.
GridRectangle LargestRectangle(const std::vector<bool>& covered, long cols, long rows);
