/*
 * Holds the process-wide cap on Taylor order and turns a cap outside 1 to kTaylorCapacity into a
 * message and process exit.
 */
#include "flow/taylor_ctrl.h"

#include <cstdlib>
#include <iostream>

std::atomic<int> TAYLOR_CTRL::max_order_{kTaylorCapacity};

void TAYLOR_CTRL::SetMaxOrder(int order) {
  if (order < 1 || order > kTaylorCapacity) FlowFatalError("TAYLOR_CTRL: maximum order out of range");
  max_order_ = order;
}

void VnodeInit() { TAYLOR_CTRL::SetMaxOrder(40); }

void FlowFatalError(const char* message) {
  std::cerr << message << "\n";
  std::exit(EXIT_FAILURE);
}
