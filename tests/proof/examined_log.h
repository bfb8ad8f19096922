// A sink that keeps every examined box as exact text, so that two bisections
// of the same statement can be compared byte for byte (but for the measured
// times in the map's report).
#pragma once

#include <atomic>
#include <cstddef>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "proof/bisection.h"

class ExaminedLog : public BisectionSink {
 public:
  // stop_after > 0: StopRequested turns true once that many boxes arrived.
  explicit ExaminedLog(std::size_t stop_after = 0) : stop_after_(stop_after) {}

  // Marks the box with its own text, as a sink formats it ahead.
  void Prepare(ExaminedBox& e) const override {
    if (std::this_thread::get_id() == caller_) prepared_on_caller_ = true;
    e.prepared_text = Exact(e.box);
    e.prepared = true;
  }

  void Examined(const ExaminedBox& e) override {
    if (std::this_thread::get_id() != caller_) wrong_thread_ = true;
    if (e.prepared) ++prepared_;
    if (e.prepared && e.prepared_text != Exact(e.box)) prepared_for_other_box_ = true;
    std::ostringstream line;
    line << std::hexfloat << "box " << Exact(e.box) << " image " << Exact(e.image) << " verdict "
         << static_cast<int>(e.verdict) << " cut " << e.cut_component << " " << e.cut_value << " stack "
         << e.stack_after << "\nreport:" << WithoutTimes(e.report) << "messages:" << e.messages;
    lines_.push_back(line.str());
  }

  bool StopRequested() const override { return stop_after_ > 0 && lines_.size() >= stop_after_; }

  const std::vector<std::string>& lines() const { return lines_; }
  bool called_off_caller_thread() const { return wrong_thread_; }
  std::size_t prepared() const { return prepared_; }
  bool prepared_on_caller() const { return prepared_on_caller_; }
  bool prepared_for_other_box() const { return prepared_for_other_box_; }

 private:
  // The report with its measured times blanked: the one thing that may differ
  // between two runs.
  static std::string WithoutTimes(const std::string& report) {
    static const std::regex user_time(R"(\*\*\* User Time +[^(]*\(sec\))");
    return std::regex_replace(report, user_time, "*** User Time (measured)");
  }

  static std::string Exact(const SearchingArea& b) {
    std::ostringstream s;
    s << std::hexfloat;
    for (int i = 1; i <= Dimension(b); ++i) s << "[" << b(i).inf << "," << b(i).sup << "]";
    return s.str();
  }

  std::size_t stop_after_;
  std::vector<std::string> lines_;
  std::thread::id caller_ = std::this_thread::get_id();
  bool wrong_thread_ = false;
  std::size_t prepared_ = 0;  // delivered boxes that came prepared
  mutable std::atomic<bool> prepared_on_caller_{false};
  bool prepared_for_other_box_ = false;
};

// The log of one bisection with the given number of jobs.
struct BisectionRun {
  BisectionResult result;
  std::vector<std::string> lines;
  bool called_off_caller_thread;
  std::size_t prepared;  // boxes delivered with the text Prepare made of them
  bool prepared_on_caller;
  bool prepared_for_other_box;
};

inline BisectionRun RunBisection(BoxMap map, const SearchingArea& start, StatementPredicates predicates,
                                 int jobs, std::size_t stop_after = 0) {
  ExaminedLog log(stop_after);
  const BisectionResult result = Bisect(map, start, predicates, 0, jobs, log);
  return {result,           log.lines(),
          log.called_off_caller_thread(), log.prepared(),
          log.prepared_on_caller(),       log.prepared_for_other_box()};
}
