// Text made by parallel tasks, printed in the order of its index as soon as
// every earlier piece is there.
#pragma once

#include <cstddef>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace check {

class OrderedLines {
 public:
  OrderedLines(std::size_t count, std::ostream& out) : lines_(count), done_(count, 0), out_(out) {}
  void Put(std::size_t index, std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_[index] = std::move(text);
    done_[index] = 1;
    for (; next_ < lines_.size() && done_[next_]; ++next_) {
      out_ << lines_[next_] << std::flush;
      lines_[next_].clear();
    }
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<char> done_;
  std::size_t next_ = 0;
  std::ostream& out_;
};

}  // namespace check
