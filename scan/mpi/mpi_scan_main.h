// pendulum_scan_mpi as a function of its cell prover: rank 0 runs the scan
// program (options, folder, journal, reports) with its cells run on the
// other ranks (RunCellsOnRanks); every other rank is a worker
// (RunCellWorker). With one rank the cells are proved by rank 0 as in
// pendulum_scan.
#pragma once

#include "scan/scan_program.h"

// Initialises and finalises MPI. Rank 0 returns 0 for every ordinary ending
// of the scan program, all ranks finalised (its status 0, 1 or 2 goes to
// standard error and to the file PENDULUM_SCAN_STATUS_FILE names, when set),
// 128 + the signal after an interrupt, and the scan's status when a rank was
// lost; a worker returns 0 (or its interrupt status).
int MpiScanMain(int argc, char** argv, CellProverSetup prover);
