// Positions in the depth-first order of the bisection, also past the 64 steps
// one machine word holds.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "proof/depth_first_position.h"

namespace {

// A tree in the order the one-thread bisection examines it (upper half
// first): complete to depth 3, then a spine to depth 140 whose step i takes
// the lower half when i % 3 == 0, with the sibling of every spine box a leaf.
void PreOrder(const DepthFirstPosition& p, bool on_spine, std::vector<DepthFirstPosition>& out) {
  out.push_back(p);
  const int d = p.depth();
  if (d >= 140 || (d >= 3 && !on_spine)) return;
  const bool spine_goes_lower = d % 3 == 0;
  PreOrder(p.UpperHalf(), on_spine && !spine_goes_lower, out);
  PreOrder(p.LowerHalf(), on_spine && spine_goes_lower, out);
}

TEST(DepthFirstPositionTest, BeforeIsTheOneThreadOrder) {
  std::vector<DepthFirstPosition> order;
  PreOrder(DepthFirstPosition(), true, order);
  ASSERT_GT(order.size(), 200u);
  for (std::size_t i = 0; i < order.size(); ++i) {
    for (std::size_t j = 0; j < order.size(); ++j) {
      ASSERT_EQ(order[i].Before(order[j]), i < j) << "positions " << i << " (depth " << order[i].depth() << ") and "
                                                  << j << " (depth " << order[j].depth() << ")";
    }
  }
}

}  // namespace
