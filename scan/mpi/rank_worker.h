// A worker rank of pendulum_scan_mpi: waits for the scan from rank 0, then
// proves one cell after another as rank 0 hands them out, each with
// ProveScanCell (work folder, prover with the threads of --jobs, record,
// certificates stored into the shared scan folder), and sends its result.
#pragma once

#include "scan/scan_run.h"

// 0 when rank 0 said there are no more cells, 128 + the signal after an
// interrupt, 2 when a message from rank 0 was damaged; *finalize says whether
// the rank may call MPI_Finalize (not when rank 0 said a rank was lost).
// Warns on standard error when the rank may use fewer cores than --jobs.
int RunCellWorker(int rank, const CellProver& prover, bool* finalize);
