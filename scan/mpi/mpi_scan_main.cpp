#include "scan/mpi/mpi_scan_main.h"

#include <mpi.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>

#include "scan/mpi/rank_link.h"
#include "scan/mpi/rank_messages.h"
#include "scan/mpi/rank_scheduler.h"
#include "scan/mpi/rank_worker.h"

namespace {

// The scan's status for scripts, written to PENDULUM_SCAN_STATUS_FILE when
// that is set: mpirun's own status is 0 for every ordinary ending.
void ReportStatus(int status) {
  const char* path = std::getenv("PENDULUM_SCAN_STATUS_FILE");
  if (path != nullptr && path[0] != '\0') std::ofstream(path) << status << "\n";
}

// Open MPI reads any rank's non-zero status as a failed job ("Primary job
// terminated normally, but 1 process returned a non-zero exit code"), so an
// ordinary ending (every cell decided, or bad input, or a file that could not
// be written) leaves the rank with 0; the status is on standard error and in
// the status file. An interrupt keeps its 128 + signal.
int RankStatus(int status) {
  if (status == 0 || status >= kScanSignalBase) return status;
  std::cerr << "pendulum_scan_mpi: scan status " << status
            << (status == kScanSomeNotProved ? " (some cells not proved)" : " (bad input or a file not written)")
            << "; mpirun's status is 0 for an ordinary ending\n";
  return 0;
}

}  // namespace

int MpiScanMain(int argc, char** argv, CellProverSetup prover) {
  int provided = 0;
  // A worker's alive signal calls MPI from a second thread, one call at a time.
  MPI_Init_thread(&argc, &argv, MPI_THREAD_SERIALIZED, &provided);
  MPI_Comm_set_errhandler(MPI_COMM_WORLD, MPI_ERRORS_RETURN);
  int rank = 0, ranks = 1;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &ranks);

  if (provided < MPI_THREAD_SERIALIZED) {
    if (rank == 0) {
      std::cerr << "pendulum_scan_mpi: this MPI does not allow calls from two threads of a rank\n";
      ReportStatus(kScanBadInput);
    }
    MPI_Finalize();
    return rank == 0 ? RankStatus(kScanBadInput) : 0;
  }

  int status = 0;
  // MPI_Finalize waits for every rank; after an interrupt or a failure some
  // may be gone or still proving, so the rank then ends without it and
  // mpirun ends the others.
  bool finalize = true;
  if (rank != 0) {
    status = RunCellWorker(rank, prover.prove, &finalize);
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
      if (lost.count(worker) == 0) SendToRank(worker, kQuitTag, finalize ? "" : kQuitWithoutFinalize);
    }
    ReportStatus(status);
    // Without MPI_Finalize (a rank lost or still proving) the status stays:
    // mpirun then ends the ranks that wait in theirs.
    if (finalize) status = RankStatus(status);
  }
  std::cout.flush();
  std::cerr.flush();
  if (finalize) MPI_Finalize();
  return status;
}
