// Global Taylor-order settings of the integration layer.
#pragma once

#include <atomic>

// Coefficient arrays hold orders 0..kTaylorCapacity; no generator may be asked
// for more.
constexpr int kTaylorCapacity = 40;

class TAYLOR_CTRL {
 public:
  // Largest Taylor order a generator may be asked for (set by VnodeInit).
  static int GetMaxOrder() { return max_order_.load(std::memory_order_relaxed); }
  static void SetMaxOrder(int order);

 private:
  static std::atomic<int> max_order_;  // written by every thread's VnodeInit
};

// Sets up the integration layer: the maximum Taylor order becomes 40.
void VnodeInit();

// Ends the run after writing message to the error stream (memory exhausted,
// zero step size, a request beyond the fixed capacities).
[[noreturn]] void FlowFatalError(const char* message);
