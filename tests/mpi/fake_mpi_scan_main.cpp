// pendulum_scan_mpi with the stand-in prover of tests/scan/fake_prover.h, for
// the tests that run it under mpirun. Each cell takes
// PENDULUM_SCAN_FAKE_DELAY_MS milliseconds (default 0). With
// PENDULUM_SCAN_FAKE_PID_DIR set, every rank writes its process id to
// DIR/rank-R.pid (R from mpirun's OMPI_COMM_WORLD_RANK), for the tests that
// kill one worker.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "scan/mpi/mpi_scan_main.h"
#include "tests/scan/fake_prover.h"

int main(int argc, char** argv) {
  const char* pid_dir = std::getenv("PENDULUM_SCAN_FAKE_PID_DIR");
  const char* rank = std::getenv("OMPI_COMM_WORLD_RANK");
  if (pid_dir != nullptr && rank != nullptr) {
    std::ofstream(std::string(pid_dir) + "/rank-" + rank + ".pid") << getpid() << "\n";
  }
  const char* delay = std::getenv("PENDULUM_SCAN_FAKE_DELAY_MS");
  const int delay_ms = delay != nullptr ? std::atoi(delay) : 0;
  const CellProverSetup setup{[delay_ms](const CellRequest& r) { return fake::ProveCell(r, delay_ms); }, false, {}};
  return MpiScanMain(argc, argv, setup);
}
