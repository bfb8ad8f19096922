/*
 * Keeps the latest SIGINT or SIGTERM in one atomic that the handler sets and other code polls, so
 * no work happens inside the handler.
 */
#include "proof/interrupt.h"

#include <atomic>
#include <csignal>

namespace {

// Written by the handler, read by every worker thread.
std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch a lock-free atomic");

// A second signal overwrites the first, so the last one is reported.
extern "C" void RecordSignal(int signal) { g_signal = signal; }

}  // namespace

void InstallInterruptHandlers() {
  struct sigaction action {};
  action.sa_handler = RecordSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int InterruptSignal() { return g_signal.load(); }

void ClearInterrupt() { g_signal = 0; }
