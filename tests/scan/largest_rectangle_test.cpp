// The largest rectangle of proved cells: small patterns with the expected
// answer, and random patterns against a search over every rectangle.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>

#include "scan/largest_rectangle.h"

namespace {

// rows of text, top row first: '#' proved, '.' not; column c, row r of the
// grid is character c of line (rows - 1 - r), so row 0 is the bottom line.
std::vector<bool> Grid(const std::vector<std::string>& lines, long* cols, long* rows) {
  *rows = static_cast<long>(lines.size());
  *cols = static_cast<long>(lines[0].size());
  std::vector<bool> covered(static_cast<std::size_t>(*cols * *rows));
  for (long r = 0; r < *rows; ++r) {
    for (long c = 0; c < *cols; ++c) covered[c * *rows + r] = lines[*rows - 1 - r][c] == '#';
  }
  return covered;
}

GridRectangle BruteForce(const std::vector<bool>& covered, long cols, long rows) {
  GridRectangle best;
  for (long c0 = 0; c0 < cols; ++c0) {
    for (long c1 = c0 + 1; c1 <= cols; ++c1) {
      for (long r0 = 0; r0 < rows; ++r0) {
        for (long r1 = r0 + 1; r1 <= rows; ++r1) {
          bool full = true;
          for (long c = c0; c < c1 && full; ++c) {
            for (long r = r0; r < r1 && full; ++r) full = covered[c * rows + r];
          }
          if (!full) continue;
          const GridRectangle candidate{true, c0, c1, r0, r1};
          const auto key = [](const GridRectangle& g) { return std::make_tuple(g.row_end, g.col_first, g.row_first); };
          if (!best.found || candidate.Area() > best.Area() ||
              (candidate.Area() == best.Area() && key(candidate) < key(best))) {
            best = candidate;
          }
        }
      }
    }
  }
  return best;
}

TEST(LargestRectangle, SmallPatterns) {
  const struct {
    std::vector<std::string> lines;
    GridRectangle expected;
  } cases[] = {
      {{"...", "..."}, {false, 0, 0, 0, 0}},
      {{"###", "###"}, {true, 0, 3, 0, 2}},
      {{"#"}, {true, 0, 1, 0, 1}},
      {{".#.", "###", ".#."}, {true, 0, 3, 1, 2}},                  // a cross: the bar, the lower one on ties
      {{"##..", "##..", "..##"}, {true, 0, 2, 1, 3}},              // 2x2 beats 2x1
      {{"####", "#..#", "####"}, {true, 0, 4, 0, 1}},              // a ring: a side of length 4
      {{"..###", "#####", "#####", "..#.."}, {true, 0, 5, 1, 3}},  // wide beats tall
      {{"#.#", "#.#", "#.#"}, {true, 0, 1, 0, 3}},                 // two columns of equal area: the left
      {{"##", "#."}, {true, 0, 1, 0, 2}},                           // equal areas: the lower start
  };
  for (const auto& c : cases) {
    long cols = 0, rows = 0;
    const std::vector<bool> covered = Grid(c.lines, &cols, &rows);
    const GridRectangle got = LargestRectangle(covered, cols, rows);
    const std::string where = c.lines[0] + "/" + c.lines.back();
    EXPECT_EQ(got.found, c.expected.found) << where;
    if (!c.expected.found) continue;
    EXPECT_EQ(std::make_tuple(got.col_first, got.col_end, got.row_first, got.row_end),
              std::make_tuple(c.expected.col_first, c.expected.col_end, c.expected.row_first, c.expected.row_end))
        << where;
  }
}

TEST(LargestRectangle, AgreesWithASearchOverEveryRectangle) {
  std::mt19937 random(20261225);
  for (int trial = 0; trial < 400; ++trial) {
    const long cols = 1 + static_cast<long>(random() % 9), rows = 1 + static_cast<long>(random() % 9);
    const double density = 0.4 + 0.55 * (random() % 100) / 100.0;
    std::vector<bool> covered(static_cast<std::size_t>(cols * rows));
    for (std::size_t k = 0; k < covered.size(); ++k) covered[k] = (random() % 1000) < density * 1000;
    const GridRectangle fast = LargestRectangle(covered, cols, rows), slow = BruteForce(covered, cols, rows);
    ASSERT_EQ(fast.found, slow.found) << trial;
    ASSERT_EQ(std::make_tuple(fast.col_first, fast.col_end, fast.row_first, fast.row_end),
              std::make_tuple(slow.col_first, slow.col_end, slow.row_first, slow.row_end))
        << "trial " << trial << ": " << cols << "x" << rows;
  }
}

}  // namespace
