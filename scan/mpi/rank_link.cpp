/*
 * Passes tagged texts between ranks by polling. Every MPI call here is made under one mutex, and
 * the waiting functions pause outside it, so another thread of the rank can send between two
 * polls.
 */
#include "scan/mpi/rank_link.h"

#include <mpi.h>

#include <chrono>
#include <mutex>
#include <vector>

#include "proof/interrupt.h"
#include "scan/mpi/poll_pause.h"

namespace {

// MPI_THREAD_SERIALIZED allows several threads to call MPI, but never two at once.
std::mutex& MpiCalls() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

bool SendToRank(int rank, int tag, const std::string& text) {
  const std::lock_guard<std::mutex> lock(MpiCalls());
  return MPI_Send(text.data(), static_cast<int>(text.size()), MPI_CHAR, rank, tag, MPI_COMM_WORLD) == MPI_SUCCESS;
}

bool ReceiveWaiting(RankMessage* message) {
  // Held from probe to receive, so no other caller here can take the probed message in between.
  const std::lock_guard<std::mutex> lock(MpiCalls());
  int waiting = 0;
  MPI_Status status;
  if (MPI_Iprobe(MPI_ANY_SOURCE, MPI_ANY_TAG, MPI_COMM_WORLD, &waiting, &status) != MPI_SUCCESS || !waiting) {
    return false;
  }
  int length = 0;
  MPI_Get_count(&status, MPI_CHAR, &length);
  // One byte more than the text, so that data() points to real storage for an empty message too.
  std::vector<char> bytes(static_cast<std::size_t>(length) + 1);
  MPI_Recv(bytes.data(), length, MPI_CHAR, status.MPI_SOURCE, status.MPI_TAG, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
  message->source = status.MPI_SOURCE;
  message->tag = status.MPI_TAG;
  message->text.assign(bytes.data(), static_cast<std::size_t>(length));
  return true;
}

bool ReceiveUnlessInterrupted(RankMessage* message) {
  PollPause pause;
  while (InterruptSignal() == 0) {
    if (ReceiveWaiting(message)) return true;
    pause.Wait();
  }
  return false;
}

// Messages with another tag are received and dropped, and *message may hold the last of them when
// this returns false. With seconds at 0 or below, nothing is polled.
bool ReceiveTagWithin(int tag, double seconds, RankMessage* message) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  PollPause pause;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!ReceiveWaiting(message)) {
      pause.Wait();
    } else if (message->tag == tag) {
      return true;
    }
  }
  return false;
}
