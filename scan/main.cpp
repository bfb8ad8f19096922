// pendulum_scan: proves the statements over a window of parameters, cell by cell.
#include "proof/cell_proof.h"
#include "proof/certificate_writer.h"
#include "scan/scan_program.h"

int main(int argc, char** argv) {
  CertificateProgram = "pendulum_scan";
  // ProveCell may prove several cells at once: its solver objects are the
  // calling thread's own.
  return ScanMain(argc, argv, CellProverSetup{ProveCell, true});
}
