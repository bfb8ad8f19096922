// pendulum_scan_mpi: pendulum_scan with its cells proved on the ranks of an
// MPI job (mpirun -np N), each rank with --jobs threads.
#include "proof/cell_proof.h"
#include "proof/certificate_writer.h"
#include "scan/mpi/mpi_scan_main.h"

int main(int argc, char** argv) {
  CertificateProgram = "pendulum_scan";  // as the one-process scan: the same certificates
  return MpiScanMain(argc, argv, CellProverSetup{ProveCell, true, {}});
}
