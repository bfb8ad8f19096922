// What rank 0 and the worker ranks of pendulum_scan_mpi tell each other, as
// byte strings of length-prefixed fields. Rank 0 sends the scan once (its
// exact window, grid, statements, folder and threads per rank), then one cell
// at a time to a rank that asks; a worker answers with the cell's end and its
// journal line, which is also its request for the next cell.
#pragma once

#include <string>
#include <vector>

#include "scan/cell_record.h"
#include "scan/scan_geometry.h"
#include "scan/scan_run.h"

enum RankTag : int {
  kScanTag = 1,    // rank 0 -> worker: the scan (ScanMessage)
  kCellTag = 2,    // rank 0 -> worker: a cell's name
  kQuitTag = 3,    // rank 0 -> worker: no more cells; end (kQuitWithoutFinalize: without MPI_Finalize)
  kReadyTag = 4,   // worker -> rank 0: the scan is known, send a cell
  kResultTag = 5,  // worker -> rank 0: a cell's end (ResultMessage)
  kAliveTag = 6,   // worker -> rank 0: every kAliveInterval while the worker runs
};

// The text of a kQuitTag message when rank 0 ends without MPI_Finalize (a
// rank lost, or still proving): MPI_Finalize waits for every rank, so no
// rank calls it.
constexpr char kQuitWithoutFinalize[] = "without-finalize";

// A worker says it is alive this often (from a thread of its own, also while
// it proves); rank 0 takes a worker silent for kSilenceLimit for dead.
constexpr double kAliveIntervalSeconds = 1;
constexpr double kSilenceLimitSeconds = 10;

// "LENGTH:BYTES" per field: any bytes, a folder name with spaces included.
std::string PackFields(const std::vector<std::string>& fields);
bool UnpackFields(const std::string& text, std::vector<std::string>* fields);

// What a worker needs to prove cells as the one-process scan does.
struct ScanMessage {
  ExactInterval damping, forcing;
  int n = 1, m = 1, deepest = 0;
  std::string out_dir;
  std::vector<std::string> chosen;
  std::vector<std::string> only;
  int prover_jobs = 0;
  bool every_statement = false;
  bool refute = true;
};

std::string EncodeScan(const ScanMessage& scan);
bool DecodeScan(const std::string& text, ScanMessage* scan);

struct ResultMessage {
  CellId id;
  ScanEnd end = ScanEnd::kDecided;
  std::string why;    // of kWriteFailed
  CellRecord record;  // of kDecided (times to the journal's milliseconds)
};

std::string EncodeResult(const ResultMessage& result);
bool DecodeResult(const std::string& text, ResultMessage* result);
