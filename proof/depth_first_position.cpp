#include "proof/depth_first_position.h"

#include <algorithm>
#include <cstddef>

DepthFirstPosition DepthFirstPosition::Extended(bool lower) const {
  DepthFirstPosition child = *this;
  const int bit = depth_ % kBitsPerWord;
  if (bit == 0) child.words_.push_back(0);
  if (lower) child.words_.back() |= std::uint64_t{1} << (kBitsPerWord - 1 - bit);
  ++child.depth_;
  return child;
}

bool DepthFirstPosition::Before(const DepthFirstPosition& other) const {
  // Both are padded with 0 bits past their ends. At the first differing word,
  // the smaller word has a 0 where the other has a 1: the upper half, or the
  // shorter path (an ancestor) at its end. With no difference one path is a
  // prefix of the other and the shorter comes first.
  const std::size_t common = std::min(words_.size(), other.words_.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (words_[i] != other.words_[i]) return words_[i] < other.words_[i];
  }
  return depth_ < other.depth_;
}
