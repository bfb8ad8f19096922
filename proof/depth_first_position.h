// Where a box stands in the one-thread depth-first order of the bisection:
// the sequence of halves taken from the starting box, the upper half (examined
// first) as 0 and the lower half as 1.
#pragma once

#include <cstdint>
#include <vector>

class DepthFirstPosition {
 public:
  // The starting box.
  DepthFirstPosition() = default;

  DepthFirstPosition UpperHalf() const { return Extended(false); }
  DepthFirstPosition LowerHalf() const { return Extended(true); }

  // True when the one-thread bisection examines this box before other: at
  // the first half where the two paths part, the upper half comes first; a box
  // comes before its own halves.
  bool Before(const DepthFirstPosition& other) const;

  int depth() const { return depth_; }

 private:
  static constexpr int kBitsPerWord = 64;

  DepthFirstPosition Extended(bool lower) const;

  // Step i is bit (63 - i % 64) of word i / 64; bits past depth_ are 0.
  std::vector<std::uint64_t> words_;
  int depth_ = 0;
};
