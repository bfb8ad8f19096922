#include "proof/parallel_bisection.h"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>

#include <immintrin.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <queue>
#include <utility>
#include <vector>

#include "flow/flow_map.h"
#include "proof/depth_first_position.h"

namespace {

// How often the calling thread asks the sink whether to stop while it waits.
constexpr std::chrono::milliseconds kStopPollInterval{10};

// How many levels of halves judged without a map one task examines itself
// before it queues them: deeper ones wait their turn in the depth-first
// order like every other box, so no worker runs far ahead of it.
constexpr int kMaxInlineLevels = 6;

// Delivered boxes are freed by a worker task in batches of this many: their
// memory was allocated on the workers' threads, and freeing it on the calling
// thread took it half its time.
constexpr std::size_t kRetireBatch = 4096;

struct Node {
  Node(SearchingArea b, DepthFirstPosition p, std::size_t w, std::shared_ptr<const LinearImage> f = nullptr)
      : box(std::move(b)), position(std::move(p)), waiting(w), form(std::move(f)) {}

  SearchingArea box;
  DepthFirstPosition position;
  std::size_t waiting;  // lower halves below this box on the one-thread stack
  std::shared_ptr<const LinearImage> form;  // inherited from the latest mapped ancestor
  // Written by the worker that examines the box, read by the calling thread
  // once done is set.
  ExaminedBox examined;
  std::unique_ptr<Node> upper, lower;  // the halves of a cut box
  std::atomic<bool> done{false};
};

// Priority order of the queue: the box examined first one-thread on top.
struct LaterInDepthFirstOrder {
  bool operator()(const Node* a, const Node* b) const { return b->position.Before(a->position); }
};

// The boxes ready to be examined, earliest first, under a mutex that a task
// holds for one push or pop (a fraction of a microsecond). A thread that finds
// it taken retries for a few microseconds with the processor's pause hint,
// then sleeps in the kernel until it is free; it never spins in sched_yield.
class ReadyBoxes {
 public:
  void Push(Node* node) {
    std::lock_guard<std::mutex> lock(Lock(), std::adopt_lock);
    queue_.push(node);
  }
  // The earliest box, or null when none is waiting.
  Node* PopEarliest() {
    std::lock_guard<std::mutex> lock(Lock(), std::adopt_lock);
    if (queue_.empty()) return nullptr;
    Node* node = queue_.top();
    queue_.pop();
    return node;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(Lock(), std::adopt_lock);
    queue_ = {};
  }

 private:
  static constexpr int kPauseTries = 200;

  std::mutex& Lock() {
    for (int i = 0; i < kPauseTries; ++i) {
      if (mutex_.try_lock()) return mutex_;
      _mm_pause();
    }
    mutex_.lock();
    return mutex_;
  }

  std::mutex mutex_;
  std::priority_queue<Node*, std::vector<Node*>, LaterInDepthFirstOrder> queue_;
};

class Exploration {
 public:
  Exploration(BoxMap map, StatementPredicates predicates, int display, int jobs)
      : map_(map),
        predicates_(predicates),
        display_(display),
        // jobs worker threads, and a slot for the calling thread, which enters
        // the arena only to queue the starting box and to wait for the tasks at
        // the end: the calling thread counts against the thread limit too.
        parallelism_(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(jobs) + 1),
        arena_(jobs + 1, 1) {}

  Exploration(const Exploration&) = delete;
  Exploration& operator=(const Exploration&) = delete;

  ~Exploration() { CancelAndWait(); }

  BisectionResult Run(SearchingArea start_box, BisectionSink& sink) {
    sink_ = &sink;
    std::vector<std::unique_ptr<Node>> stack;
    stack.push_back(std::make_unique<Node>(std::move(start_box), DepthFirstPosition(), 0));
    published_.store(true, std::memory_order_release);
    arena_.execute([&] { Queue(stack.back().get()); });
    while (!stack.empty()) {
      if (sink.StopRequested() || !WaitUntilExamined(*stack.back(), sink)) return Finish(BisectionResult::kStopped);
      std::unique_ptr<Node> node = std::move(stack.back());
      stack.pop_back();
      sink.Examined(node->examined);
      if (node->examined.verdict == BoxVerdict::kFailed) return Finish(BisectionResult::kFailed);
      if (node->examined.verdict == BoxVerdict::kCut) {
        stack.push_back(std::move(node->lower));
        stack.push_back(std::move(node->upper));  // delivered next
      }
      Retire(std::move(node));
    }
    return Finish(BisectionResult::kProved);
  }

 private:
  // Called inside the arena. Every task takes the earliest queued box, which
  // need not be the one it was started for.
  void Queue(Node* node) {
    ready_.Push(node);
    tasks_.run([this] { ExamineEarliest(); });
  }

  // Hands a delivered box to a worker task, which frees it with its batch.
  // The count orders the calling thread's last use of the batch before the
  // task for a race detector, as published_ does for the examining tasks.
  void Retire(std::unique_ptr<Node> node) {
    retired_.push_back(std::move(node));
    if (retired_.size() < kRetireBatch) return;
    retired_batches_.fetch_add(1, std::memory_order_release);
    arena_.execute([this] {
      // The batch goes with the task, which the worker destroys once run.
      tasks_.run([this, batch = std::move(retired_)] {
        static_cast<void>(retired_batches_.load(std::memory_order_acquire));
      });
    });
    retired_.clear();
  }

  // oneTBB orders the spawn of a task before the task and the task before the
  // end of the wait for it, but inside libtbb, which a race detector does not
  // see. So each task also begins with an acquire of what the calling thread
  // published before the first task and ends under the mutex, which the
  // calling thread takes after the wait.
  void ExamineEarliest() {
    static_cast<void>(published_.load(std::memory_order_acquire));
    Node* node = ready_.PopEarliest();
    if (node == nullptr) {
      std::lock_guard<std::mutex> lock(mutex_);
      return;
    }
    Init();  // this thread's solver objects, built on its first box
    ExamineNode(node, 0);
  }

  // Examines node. The halves of a box judged without a map (on an inherited
  // set) are cheap to judge too, so this task examines them itself, after
  // node is marked done, instead of queueing two tasks, down to
  // kMaxInlineLevels below the queued box; other halves are queued. Once the
  // exploration is over nothing more is examined: a task of a region that
  // cannot be settled would otherwise cut it down to small boxes in every
  // part before the cancellation could end it.
  void ExamineNode(Node* node, int inline_level) {
    if (stopping_.load(std::memory_order_relaxed)) return;
    BoxHalves halves;
    node->examined = ExamineBox(map_, std::move(node->box), node->form, predicates_, display_, halves);
    node->form.reset();
    node->examined.stack_after = node->waiting;
    const bool cut = node->examined.verdict == BoxVerdict::kCut;
    const bool halves_here = cut && !node->examined.mapped && inline_level < kMaxInlineLevels;
    if (cut) {
      node->examined.stack_after += 2;
      node->upper =
          std::make_unique<Node>(std::move(halves.upper), node->position.UpperHalf(), node->waiting + 1, halves.form);
      node->lower = std::make_unique<Node>(std::move(halves.lower), node->position.LowerHalf(), node->waiting, halves.form);
      // Queued before the box is marked done, so they are in the task group
      // (and waited for) before the calling thread can free anything.
      if (!halves_here) {
        Queue(node->upper.get());
        Queue(node->lower.get());
      }
    }
    // Once node is done the calling thread may take its halves over: their
    // addresses are read before.
    Node* const upper = node->upper.get();
    Node* const lower = node->lower.get();
    sink_->Prepare(node->examined);
    node->done.store(true, std::memory_order_release);
    {
      // The calling thread sets awaited_ under the mutex before it checks
      // done and waits, so it either sees done or is woken here. Only the
      // address is compared: the node may be freed already.
      std::lock_guard<std::mutex> lock(mutex_);
      if (node == awaited_) examined_.notify_one();
    }
    if (halves_here) {
      ExamineNode(upper, inline_level + 1);
      ExamineNode(lower, inline_level + 1);
    }
  }

  // False when the sink asked to stop first.
  bool WaitUntilExamined(Node& node, const BisectionSink& sink) {
    if (node.done.load(std::memory_order_acquire)) return true;
    std::unique_lock<std::mutex> lock(mutex_);
    awaited_ = &node;
    while (!node.done.load(std::memory_order_acquire)) {
      examined_.wait_for(lock, kStopPollInterval);
      if (!node.done.load(std::memory_order_acquire) && sink.StopRequested()) return false;
    }
    awaited_ = nullptr;
    return true;
  }

  BisectionResult Finish(BisectionResult result) {
    CancelAndWait();
    return result;
  }

  // Tasks not yet started are dropped; boxes being mapped are finished and
  // discarded with the rest of the tree.
  void CancelAndWait() {
    if (finished_) return;
    finished_ = true;
    stopping_.store(true, std::memory_order_relaxed);
    tasks_.cancel();
    arena_.execute([this] { tasks_.wait(); });
    std::lock_guard<std::mutex> lock(mutex_);
    ready_.Clear();
  }

  const BoxMap map_;
  const StatementPredicates predicates_;
  const int display_;
  tbb::global_control parallelism_;
  tbb::task_arena arena_;
  tbb::task_group tasks_;
  BisectionSink* sink_ = nullptr;
  ReadyBoxes ready_;
  std::atomic<bool> published_{false};
  std::vector<std::unique_ptr<Node>> retired_;  // delivered, not yet handed to a task
  std::atomic<long> retired_batches_{0};
  std::atomic<bool> stopping_{false};  // set when the result is known
  std::mutex mutex_;
  std::condition_variable examined_;
  Node* awaited_ = nullptr;  // guarded by mutex_
  bool finished_ = false;    // calling thread only
};

}  // namespace

int AllCores() { return tbb::info::default_concurrency(); }

BisectionResult BisectInParallel(BoxMap map, SearchingArea start_box, StatementPredicates predicates,
                                 int display, int jobs, BisectionSink& sink) {
  Exploration exploration(map, predicates, display, jobs);
  return exploration.Run(std::move(start_box), sink);
}
