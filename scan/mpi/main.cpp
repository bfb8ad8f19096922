// pendulum_scan_mpi: pendulum_scan with its cells proved on the ranks of an
// MPI job (mpirun -np N), each rank with --jobs threads.
#include "proof/cell_proof.h"
#include "scan/mpi/mpi_scan_main.h"

int main(int argc, char** argv) { return MpiScanMain(argc, argv, CellProverSetup{ProveCell, true, {}}); }
