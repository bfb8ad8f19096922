#include "check/bisection_tree.h"

namespace check {

namespace {

bool SameBox(const DoubleBox& a, const DoubleBox& b) {
  return a.x_lo == b.x_lo && a.x_hi == b.x_hi && a.y_lo == b.y_lo && a.y_hi == b.y_hi;
}

TreeResult Error(int line, std::string why) {
  TreeResult r;
  r.error_line = line;
  r.error = std::move(why);
  return r;
}

TreeResult Error(int line, std::string why, const DoubleBox& box) {
  TreeResult r = Error(line, std::move(why));
  r.has_box = true;
  r.box = box;
  return r;
}

}  // namespace

TreeResult WalkTree(const Certificate& c) {
  if (!SameBox(c.root, StartingBox())) {
    return Error(c.root_line, "the root is not the starting box [0, 6.28] x [-2, 2]", c.root);
  }
  TreeResult result;
  // Boxes still waiting for their record, the next one on top. A cut
  // replaces its box by its lower half and, on top, its upper half, so the
  // records are matched to boxes in pre-order with the upper half first.
  std::vector<DoubleBox> pending{c.root};
  for (const Record& r : c.records) {
    if (pending.empty()) return Error(r.line, "record after the tree is complete");
    const DoubleBox box = pending.back();
    pending.pop_back();
    if (!r.cut) {
      result.leaves.push_back(Leaf{r.line, box, r.claim});
      continue;
    }
    const double lo = r.dim == 1 ? box.x_lo : box.y_lo;
    const double hi = r.dim == 1 ? box.x_hi : box.y_hi;
    if (!(lo < r.value && r.value < hi)) {
      return Error(r.line, "the split value " + HexOf(r.value) + " is not strictly inside component " +
                               std::to_string(r.dim) + " of the box", box);
    }
    DoubleBox lower = box, upper = box;
    (r.dim == 1 ? lower.x_hi : lower.y_hi) = r.value;
    (r.dim == 1 ? upper.x_lo : upper.y_lo) = r.value;
    pending.push_back(lower);
    pending.push_back(upper);
    ++result.cuts;
  }
  if (static_cast<long long>(c.records.size()) != c.declared_count) {
    return Error(c.end_line, "the end line counts " + std::to_string(c.declared_count) +
                                 " records, the file has " + std::to_string(c.records.size()));
  }
  if (!pending.empty()) {
    return Error(c.end_line, "the tree is incomplete: " + std::to_string(pending.size()) +
                                 " boxes have no record", pending.back());
  }
  result.ok = true;
  return result;
}

}  // namespace check
