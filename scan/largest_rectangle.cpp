#include "scan/largest_rectangle.h"

#include <tuple>
#include <utility>

namespace {

// Orders rectangles of equal area by the documented rule.
bool Before(const GridRectangle& a, const GridRectangle& b) {
  return std::make_tuple(a.row_end, a.col_first, a.row_first) < std::make_tuple(b.row_end, b.col_first, b.row_first);
}

void Consider(const GridRectangle& candidate, GridRectangle* best) {
  if (!best->found || candidate.Area() > best->Area() || (candidate.Area() == best->Area() && Before(candidate, *best))) {
    *best = candidate;
  }
}

}  // namespace

GridRectangle LargestRectangle(const std::vector<bool>& covered, long cols, long rows) {
  GridRectangle best;
  std::vector<long> height(static_cast<std::size_t>(cols), 0);  // covered run ending at this row
  std::vector<std::pair<long, long>> stack;                       // (first column, height), heights rising
  for (long row = 0; row < rows; ++row) {
    for (long col = 0; col < cols; ++col) {
      height[col] = covered[static_cast<std::size_t>(col * rows + row)] ? height[col] + 1 : 0;
    }
    stack.clear();
    for (long col = 0; col <= cols; ++col) {
      const long h = col < cols ? height[col] : 0;
      long first = col;
      while (!stack.empty() && stack.back().second >= h) {
        first = stack.back().first;
        const long top = stack.back().second;
        stack.pop_back();
        // Every rectangle of height top ending at this row and spanning the
        // columns [first, col) is maximal to the left and right; for equal
        // heights the earlier-popped narrower one is dominated by this one.
        if (top > 0) Consider({true, first, col, row + 1 - top, row + 1}, &best);
      }
      stack.emplace_back(first, h);
    }
  }
  return best;
}
