#include "scan/mpi/mpi_scan_main.h"

#include <mpi.h>

#include <iostream>
#include <set>

#include "scan/mpi/rank_link.h"
#include "scan/mpi/rank_messages.h"
#include "scan/mpi/rank_scheduler.h"
#include "scan/mpi/rank_worker.h"

int MpiScanMain(int argc, char** argv, CellProverSetup prover) {
  int provided = 0;
  // A worker's alive signal calls MPI from a second thread, one call at a time.
  MPI_Init_thread(&argc, &argv, MPI_THREAD_SERIALIZED, &provided);
  MPI_Comm_set_errhandler(MPI_COMM_WORLD, MPI_ERRORS_RETURN);
  int rank = 0, ranks = 1;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &ranks);

  if (provided < MPI_THREAD_SERIALIZED) {
    if (rank == 0) std::cerr << "pendulum_scan_mpi: this MPI does not allow calls from two threads of a rank\n";
    MPI_Finalize();
    return 2;
  }

  int status = 0;
  // MPI_Finalize waits for every rank; after an interrupt or a failure some
  // may be gone or still proving, so the rank then ends without it and
  // mpirun ends the others.
  bool finalize = true;
  if (rank != 0) {
    status = RunCellWorker(rank, prover.prove);
    finalize = status == 0;
  } else {
    std::set<int> lost;
    if (ranks > 1) {
      prover.run_cells = [ranks, &finalize, &lost](const ScanGeometry& geometry, const ScanRunSettings& settings,
                                                   JournalWriter& journal, ScanCells& cells, std::string* why) {
        const RankScheduleEnd end = RunCellsOnRanks(geometry, settings, journal, cells, ranks, std::cerr, why);
        finalize = !end.cells_abandoned && end.lost_ranks.empty();
        lost = end.lost_ranks;
        return end.end;
      };
    }
    status = ScanMain(argc, argv, prover);
    for (int worker = 1; worker < ranks; ++worker) {
      if (lost.count(worker) == 0) SendToRank(worker, kQuitTag, "");
    }
  }
  std::cout.flush();
  std::cerr.flush();
  if (finalize) MPI_Finalize();
  return status;
}
