// pendulum_scan: proves the statements over a window of parameters, cell by cell.
#include "proof/cell_proof.h"
#include "scan/scan_program.h"

int main(int argc, char** argv) {
  // ProveCell proves one cell at a time on every worker (it runs the
  // program's one bisection, which is not reentrant).
  return ScanMain(argc, argv, CellProverSetup{ProveCell, false});
}
