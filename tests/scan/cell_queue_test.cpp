// The order in which rank 0 hands out cells.
#include "scan/cell_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Queued {
  CellId id;
  double expected_seconds;
};

// The added cells are listed in a different order from the taken ones wherever two cells differ,
// so plain insertion order would not pass.
struct OrderCase {
  const char* what;
  std::vector<Queued> added;
  std::vector<CellId> taken;  // in hand-out order
};

TEST(CellQueue, HandsOutLowerLevelsFirstThenTheLongestExpectedThenById) {
  // The first number of an id is its level: level 0 with 0 s goes before level 1 with 60 s. Within
  // a level 90 s precedes 5 s and 1 s, and at equal cost {1, 0, 7} precedes {1, 2, 0}.
  const std::vector<OrderCase> cases = {
      {"a lower level before a longer higher one", {{{1, 0, 0}, 60.0}, {{0, 3, 1}, 0.0}}, {{0, 3, 1}, {1, 0, 0}}},
      {"the longest expected first",
       {{{2, 0, 0}, 1.0}, {{2, 5, 5}, 90.0}, {{2, 1, 1}, 5.0}},
       {{2, 5, 5}, {2, 1, 1}, {2, 0, 0}}},
      {"equal costs by id", {{{1, 2, 0}, 3.0}, {{1, 0, 7}, 3.0}, {{1, 0, 2}, 3.0}}, {{1, 0, 2}, {1, 0, 7}, {1, 2, 0}}},
      {"a cell queued twice is one cell", {{{0, 1, 1}, 0.0}, {{0, 1, 1}, 0.0}}, {{0, 1, 1}}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.what);
    CellQueue queue;
    for (const Queued& q : c.added) queue.Add(q.id, q.expected_seconds);
    // Stops the case before Take could be called on a queue that is too short.
    ASSERT_EQ(queue.size(), c.taken.size());
    for (const CellId& expected : c.taken) {
      const CellId id = queue.Take();
      EXPECT_EQ(CellName(id), CellName(expected));
    }
    EXPECT_TRUE(queue.empty());
  }
}

}  // namespace
