// The bisection with several workers against the one-thread bisection, with
// stand-in maps that take varying times (so boxes finish out of order), write
// text, and sometimes give no image or one with a bound that is not finite.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "flow/flow_streams.h"
#include "proof/bisection.h"
#include "tests/proof/examined_log.h"

namespace {

// Mixes the bits of the box's bounds.
std::uint64_t Hash(const SearchingArea& box) {
  std::uint64_t h = 0x9E3779B97F4A7C15u;
  for (int i = 1; i <= 2; ++i) {
    for (double bound : {box(i).inf, box(i).sup}) {
      std::uint64_t bits;
      std::memcpy(&bits, &bound, sizeof bits);
      h = (h ^ bits) * 0xBF58476D1CE4E5B9u;
      h ^= h >> 29;
    }
  }
  return h;
}

std::mutex g_threads_mutex;
std::condition_variable g_threads_changed;
std::set<std::thread::id> g_mapping_threads;
int g_map_calls = 0;
// When set, the first worker to map a box after the first cut waits (at most
// 2 s) until a second thread maps one too. A parallel bisection has another
// box queued for another worker then, so the evidence that several threads
// mapped does not depend on how a loaded machine schedules them; a bisection
// that maps on one thread only times out once and fails the check.
bool g_rendezvous = false;

void RecordMappingThread() {
  std::unique_lock<std::mutex> lock(g_threads_mutex);
  g_mapping_threads.insert(std::this_thread::get_id());
  ++g_map_calls;
  g_threads_changed.notify_all();
  if (!g_rendezvous || g_map_calls < 2 || g_mapping_threads.size() > 1) return;
  g_threads_changed.wait_for(lock, std::chrono::seconds(2), [] { return g_mapping_threads.size() > 1; });
  g_rendezvous = false;
}

// Sleeps up to 0.3 ms, reports the box on both streams, and gives boxes
// wider than 0.3 in the angle no image or an image with a NaN or infinite
// bound; narrower boxes are their own image.
SearchingArea ScatteredMap(SearchingArea box, int, int) {
  RecordMappingThread();
  const std::uint64_t h = Hash(box);
  std::this_thread::sleep_for(std::chrono::microseconds(h % 300));
  FlowReportStream() << " mapped " << box << "\n";
  if (h % 5 == 0) FlowMessageStream() << "note " << h % 1000 << "\n";
  if (Diam(box(1)) <= 0.3) return box;
  switch (h % 3) {
    case 0: return SearchingArea();
    case 1: return SearchingArea(INTERVAL(0.0, std::numeric_limits<double>::quiet_NaN()), box(2));
    default: return SearchingArea(box(1), INTERVAL(-std::numeric_limits<double>::infinity(), 1.0));
  }
}

// The Condition holds below velocity 0.9.
bool BelowTop(SearchingArea box) { return box(2).inf < 0.9; }

bool Narrow(const SearchingArea& image) { return Diam(image(1)) <= 0.125 && Diam(image(2)) <= 0.125; }
bool SettleNarrow(SearchingArea image) { return Narrow(image); }
// Never settles an image holding (0.3, 0.7): the boxes around it shrink
// until one is small.
bool SettleNarrowAwayFromPoint(SearchingArea image) {
  const bool holds_point = image(1).inf <= 0.3 && 0.3 <= image(1).sup && image(2).inf <= 0.7 && 0.7 <= image(2).sup;
  return Narrow(image) && !holds_point;
}

const SearchingArea kUnitBox(INTERVAL(0.0, 1.0), INTERVAL(0.0, 1.0));

struct StatementCase {
  const char* name;
  bool (*consequence)(SearchingArea);
  BisectionResult expected;
};

const StatementCase kCases[] = {
    {"proved", SettleNarrow, BisectionResult::kProved},
    {"fails at a small box", SettleNarrowAwayFromPoint, BisectionResult::kFailed},
};

TEST(ParallelBisectionStandInTest, DeliversWhatOneThreadDelivers) {
  for (const StatementCase& c : kCases) {
    const StatementPredicates predicates{BelowTop, c.consequence};
    const BisectionRun reference = RunBisection(ScatteredMap, kUnitBox, predicates, 1);
    ASSERT_EQ(reference.result, c.expected) << c.name;
    for (int jobs : {2, 4, 8, 0}) {
      {
        std::lock_guard<std::mutex> lock(g_threads_mutex);
        g_mapping_threads.clear();
        g_map_calls = 0;
        g_rendezvous = true;
      }
      const BisectionRun run = RunBisection(ScatteredMap, kUnitBox, predicates, jobs);
      {
        std::lock_guard<std::mutex> lock(g_threads_mutex);
        g_rendezvous = false;
      }
      EXPECT_EQ(run.result, c.expected) << c.name << ", jobs " << jobs;
      EXPECT_EQ(run.lines, reference.lines) << c.name << ", jobs " << jobs;
      EXPECT_FALSE(run.called_off_caller_thread) << c.name << ", jobs " << jobs;
      EXPECT_GT(g_mapping_threads.size(), 1u) << c.name << ", jobs " << jobs << ": the boxes were mapped on one thread";
      EXPECT_EQ(g_mapping_threads.count(std::this_thread::get_id()), 0u) << c.name << ", jobs " << jobs;
      // Each box's text is made on the worker that examined it, for that box.
      EXPECT_EQ(run.prepared, run.lines.size()) << c.name << ", jobs " << jobs;
      EXPECT_FALSE(run.prepared_on_caller) << c.name << ", jobs " << jobs;
      EXPECT_FALSE(run.prepared_for_other_box) << c.name << ", jobs " << jobs;
    }
  }
}

SearchingArea IdentityMap(SearchingArea box, int, int) { return box; }
bool Always(SearchingArea) { return true; }
bool Finest(SearchingArea image) { return Diam(image(1)) <= 1.0 / 64 && Diam(image(2)) <= 1.0 / 64; }

// More boxes than the workers free at once, so that delivered boxes are freed
// while later ones are still examined.
TEST(ParallelBisectionStandInTest, DeliversManyBoxesAsOneThreadDoes) {
  const BisectionRun reference = RunBisection(IdentityMap, kUnitBox, {Always, Finest}, 1);
  ASSERT_EQ(reference.lines.size(), 2u * 64 * 64 - 1);
  const BisectionRun run = RunBisection(IdentityMap, kUnitBox, {Always, Finest}, 4);
  EXPECT_EQ(run.result, BisectionResult::kProved);
  EXPECT_EQ(run.lines, reference.lines);
}

TEST(ParallelBisectionStandInTest, StopsWhenTheSinkAsks) {
  const StatementPredicates predicates{BelowTop, SettleNarrow};
  const BisectionRun whole = RunBisection(ScatteredMap, kUnitBox, predicates, 1);
  for (std::size_t stop_after : {1u, 25u}) {
    ASSERT_GT(whole.lines.size(), stop_after);
    const std::vector<std::string> first(whole.lines.begin(), whole.lines.begin() + stop_after);
    for (int jobs : {1, 4}) {
      const BisectionRun run = RunBisection(ScatteredMap, kUnitBox, predicates, jobs, stop_after);
      EXPECT_EQ(run.result, BisectionResult::kStopped) << "jobs " << jobs;
      EXPECT_EQ(run.lines, first) << "jobs " << jobs << ", stop after " << stop_after;
    }
  }
}

// A box settled at once: one box delivered, whatever the number of jobs.
TEST(ParallelBisectionStandInTest, StartingBoxSettledAtOnce) {
  const SearchingArea narrow(INTERVAL(0.0, 0.1), INTERVAL(0.0, 0.1));
  const BisectionRun reference = RunBisection(ScatteredMap, narrow, {BelowTop, SettleNarrow}, 1);
  const BisectionRun run = RunBisection(ScatteredMap, narrow, {BelowTop, SettleNarrow}, 4);
  EXPECT_EQ(run.result, BisectionResult::kProved);
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_EQ(run.lines, reference.lines);
}

}  // namespace
