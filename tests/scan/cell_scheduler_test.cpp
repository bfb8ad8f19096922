// The scheduler of cells shared by the one-process and the MPI scan, and the
// one-process scan's threads: what waits, what a cell's end does, and how the
// threads of --jobs are shared between the cells in progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "scan/cell_scheduler.h"
#include "scan/journal.h"
#include "tests/scan/fake_prover.h"
#include "tests/support/scratch_dir.h"

namespace {

// A 2x1 grid of cells of c in [0.08, 0.12], A in [0.96, 1.04], down to level 1.
class Scheduler : public ScratchDirTest {
 protected:
  Scheduler() : geometry_({mpq_class(2, 25), mpq_class(3, 25)}, {mpq_class(24, 25), mpq_class(26, 25)}, 2, 1, 1) {}

  void SetUp() override {
    ScratchDirTest::SetUp();
    std::string why;
    ASSERT_TRUE(journal_.Open("journal", 0, &why)) << why;
  }

  CellRecord Ended(const CellId& id, bool proved) const {
    CellRecord r;
    r.id = id;
    r.proved = proved;
    r.damping = geometry_.Damping(id);
    r.forcing = geometry_.Forcing(id);
    r.wall_seconds = 2.5;
    r.statements = {{"Cond11", proved ? "proved" : "failed"}};
    if (!proved) r.first_failed = "Cond11";
    return r;
  }

  ScanGeometry geometry_;
  ScanRunSettings settings_;
  JournalWriter journal_;
  ScanCells cells_;
};

TEST_F(Scheduler, ACellEndsWithItsJournalLineAndAFailedOneMakesItsHalvesWait) {
  CellScheduler scheduler(geometry_, settings_, journal_, cells_);
  EXPECT_EQ(scheduler.waiting(), 2u);
  CellId first, second, third;
  ASSERT_TRUE(scheduler.Take(&first));
  ASSERT_TRUE(scheduler.Take(&second));
  EXPECT_FALSE(scheduler.Take(&third));
  EXPECT_FALSE(scheduler.Done());  // two in progress

  std::string why;
  ASSERT_TRUE(scheduler.Finish(Ended(first, true), &why)) << why;
  EXPECT_EQ(cells_.count(first), 1u);
  EXPECT_EQ(scheduler.waiting(), 0u);  // a proved cell is not split
  ASSERT_TRUE(scheduler.Finish(Ended(second, false), &why)) << why;
  EXPECT_EQ(scheduler.waiting(), 4u);
  EXPECT_FALSE(scheduler.Done());

  JournalContents contents;
  std::ofstream("journal.read") << JournalHeaderLine(ScanSettingsText{}) << ReadFile("journal");
  ASSERT_TRUE(ReadJournal("journal.read", &contents, &why)) << why;
  ASSERT_EQ(contents.cells.size(), 2u);  // in the order the cells ended
  EXPECT_TRUE(contents.cells[0].id == first);
  EXPECT_TRUE(contents.cells[1].id == second);
}

TEST_F(Scheduler, ACellGivenBackWaitsAgainAndAnEndThatWasNotHandedOutIsRefused) {
  CellScheduler scheduler(geometry_, settings_, journal_, cells_);
  CellId id;
  ASSERT_TRUE(scheduler.Take(&id));
  scheduler.GiveBack(id);
  EXPECT_EQ(scheduler.waiting(), 2u);
  EXPECT_EQ(scheduler.in_progress(), 0u);
  std::string why;
  EXPECT_FALSE(scheduler.Finish(Ended(id, true), &why));
  EXPECT_NE(why.find("not in progress"), std::string::npos) << why;
  EXPECT_TRUE(cells_.empty());
  CellId again;
  ASSERT_TRUE(scheduler.Take(&again));
  EXPECT_TRUE(again == id);  // the same place in the hand-out order
}

TEST_F(Scheduler, CellsFinishedBeforeAreNotHandedOutAndTheirFailedOnesHalvesAre) {
  cells_[{0, 0, 0}] = Ended({0, 0, 0}, false);
  CellScheduler scheduler(geometry_, settings_, journal_, cells_);
  EXPECT_EQ(scheduler.waiting(), 5u);  // L0-1-0 and the four halves of L0-0-0
  CellId id;
  ASSERT_TRUE(scheduler.Take(&id));
  EXPECT_EQ(CellName(id), "L0-1-0");  // a lower level first
}

// The halves of a failed cell go out after their parent's cheaper cells
// would, except the half that holds the parent's failed box: it fails there
// again, fast, so it goes after its siblings. The same order when the halves
// are queued at the parent's end and when a resumed scan finds them waiting.
TEST_F(Scheduler, TheHalfThatHoldsTheParentsFailedBoxGoesAfterItsSiblings) {
  struct Case {
    const char* what;
    std::vector<DoubleBounds> failed_box;  // angle, velocity[, damping, forcing]
    std::vector<std::string> order;        // the halves of L0-0-0 (c in [0.08, 0.10]) as they are handed out
  };
  const DoubleBounds x{1.0, 1.0078125}, v{-0.5, -0.49609375};
  const DoubleBounds c_low{0.081, 0.0811}, c_high{0.095, 0.0951}, c_between{0.0899, 0.0901};
  const DoubleBounds a_low{0.97, 0.9701}, a_high{1.02, 1.0201};
  const std::vector<Case> cases = {
      {"low c, low A", {x, v, c_low, a_low}, {"L1-0-1", "L1-1-0", "L1-1-1", "L1-0-0"}},
      {"high c, low A", {x, v, c_high, a_low}, {"L1-0-0", "L1-0-1", "L1-1-1", "L1-1-0"}},
      {"low c, high A", {x, v, c_low, a_high}, {"L1-0-0", "L1-1-0", "L1-1-1", "L1-0-1"}},
      {"on the line between two halves", {x, v, c_between, a_low}, {"L1-0-1", "L1-1-1", "L1-0-0", "L1-1-0"}},
      {"a failed box without parameters", {x, v}, {"L1-0-0", "L1-0-1", "L1-1-0", "L1-1-1"}},
  };
  const CellId failing{0, 0, 0}, proved{0, 1, 0};
  for (const Case& c : cases) {
    CellRecord failed = Ended(failing, false);
    failed.failed_box = c.failed_box;
    for (const bool resumed : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (resumed ? ", resumed" : ", queued at the end"));
      cells_.clear();
      if (resumed) {
        cells_[failing] = failed;
        cells_[proved] = Ended(proved, true);
      }
      CellScheduler scheduler(geometry_, settings_, journal_, cells_);
      std::string why;
      CellId id;
      if (!resumed) {
        ASSERT_TRUE(scheduler.Take(&id) && scheduler.Take(&id));
        ASSERT_TRUE(scheduler.Finish(Ended(proved, true), &why)) << why;
        ASSERT_TRUE(scheduler.Finish(failed, &why)) << why;
      }
      std::vector<std::string> order;
      while (scheduler.Take(&id)) order.push_back(CellName(id));
      EXPECT_EQ(order, c.order);
    }
  }
}

// Every request of a scan with a stand-in prover that takes a few
// milliseconds: the threads it was given, and the threads in use at once.
struct ThreadUse {
  std::mutex mutex;
  std::condition_variable changed;
  int in_use = 0, most_in_use = 0, most_cells_at_once = 0, cells_at_once = 0;
  bool gave_up = false;  // one wait ran out: the others do not wait
  std::vector<int> jobs;
};

// The first cells wait until want of them are in progress at once (30 s at
// most, once), so that a busy machine does not decide whether they overlap.
ScanEnd RunWithThreads(const ScanGeometry& geometry, int threads, int want, ThreadUse* use) {
  ScanRunSettings settings;
  settings.out_dir = "s";
  settings.chosen = {"Cond11", "Cond12"};
  settings.only = {"Cond11", "Cond12"};
  settings.cell_workers = threads;
  settings.prover_jobs = threads;  // as the program sets it from --jobs
  settings.prover = [use, want](const CellRequest& request) {
    {
      std::unique_lock<std::mutex> lock(use->mutex);
      use->jobs.push_back(request.jobs);
      use->in_use += request.jobs;
      use->most_in_use = std::max(use->most_in_use, use->in_use);
      use->most_cells_at_once = std::max(use->most_cells_at_once, ++use->cells_at_once);
      use->changed.notify_all();
      const auto enough = [use, want] { return use->most_cells_at_once >= want || use->gave_up; };
      if (!use->changed.wait_for(lock, std::chrono::seconds(30), enough)) use->gave_up = true;
    }
    const CellOutcome outcome = fake::ProveCell(request, 5);
    const std::lock_guard<std::mutex> lock(use->mutex);
    use->in_use -= request.jobs;
    --use->cells_at_once;
    return outcome;
  };
  JournalWriter journal;
  std::string why;
  std::filesystem::create_directories("s/cells");
  EXPECT_TRUE(journal.Open("s/journal", 0, &why)) << why;
  ScanCells cells;
  return RunScanCells(geometry, settings, journal, cells, &why);
}

TEST_F(Scheduler, TheCellsInProgressShareTheThreads) {
  const mpq_class c_lo(2, 25), c_hi(3, 25), a_lo(24, 25), a_hi(26, 25);
  const struct {
    const char* what;
    int n, m, deepest, threads;
    int most_cells_at_least;  // cells in progress at once
    int widest_request;       // the threads the widest request got, at least
  } cases[] = {
      {"one cell gets every thread", 1, 1, 0, 4, 1, 4},
      {"many cells, several at once", 4, 4, 1, 4, 3, 1},
      {"one thread: one cell at a time", 4, 4, 1, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("s");
    ThreadUse use;
    const ScanGeometry geometry({c_lo, c_hi}, {a_lo, a_hi}, c.n, c.m, c.deepest);
    ASSERT_EQ(RunWithThreads(geometry, c.threads, c.most_cells_at_least, &use), ScanEnd::kDecided);
    EXPECT_LE(use.most_in_use, c.threads);
    EXPECT_GE(use.most_cells_at_once, c.most_cells_at_least);
    EXPECT_GE(*std::max_element(use.jobs.begin(), use.jobs.end()), c.widest_request);
    EXPECT_GE(*std::min_element(use.jobs.begin(), use.jobs.end()), 1);
  }
}

}  // namespace
