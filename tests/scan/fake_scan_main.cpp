// pendulum_scan with the stand-in prover of fake_prover.h, for tests of the
// program's files, exit statuses, interrupts and crashes. Each cell takes
// PENDULUM_SCAN_FAKE_DELAY_MS milliseconds (default 0); with
// PENDULUM_SCAN_FAKE_REFUTES=1 the stand-in also refutes.
#include <cstdlib>
#include <string>

#include "scan/scan_program.h"
#include "tests/scan/fake_prover.h"

int main(int argc, char** argv) {
  const char* delay = std::getenv("PENDULUM_SCAN_FAKE_DELAY_MS");
  const int delay_ms = delay != nullptr ? std::atoi(delay) : 0;
  const char* refutes = std::getenv("PENDULUM_SCAN_FAKE_REFUTES");
  const bool refuting = refutes != nullptr && std::string(refutes) == "1";
  const CellProverSetup setup{
      [delay_ms, refuting](const CellRequest& r) { return fake::ProveCell(r, delay_ms, refuting); }, true};
  return ScanMain(argc, argv, setup);
}
