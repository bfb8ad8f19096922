// pendulum_scan with the stand-in prover of fake_prover.h, for tests of the
// program's files, exit statuses, interrupts and crashes. Each cell takes
// PENDULUM_SCAN_FAKE_DELAY_MS milliseconds (default 0).
#include <cstdlib>

#include "scan/scan_program.h"
#include "tests/scan/fake_prover.h"

int main(int argc, char** argv) {
  const char* delay = std::getenv("PENDULUM_SCAN_FAKE_DELAY_MS");
  const int delay_ms = delay != nullptr ? std::atoi(delay) : 0;
  const CellProverSetup setup{[delay_ms](const CellRequest& r) { return fake::ProveCell(r, delay_ms); }, true};
  return ScanMain(argc, argv, setup);
}
