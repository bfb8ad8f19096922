// Messages between ranks over MPI_COMM_WORLD: one byte string per message,
// sent blocking (they are small: a cell's name, a journal line) and received
// by polling with a growing pause (PollPause), so that a rank waiting for a
// message still notices an interrupt and barely uses its core. Calls from several threads of a rank take turns (one mutex), as
// MPI_THREAD_SERIALIZED asks.
#pragma once

#include <string>

struct RankMessage {
  int source = -1;
  int tag = -1;
  std::string text;
};

// False when MPI reports an error (the errors return instead of aborting).
bool SendToRank(int rank, int tag, const std::string& text);

// Receives a waiting message from any rank; false when none is waiting.
bool ReceiveWaiting(RankMessage* message);

// Receives the next message from any rank, polling as PollPause says; false
// when an interrupt (InterruptSignal) arrived first.
bool ReceiveUnlessInterrupted(RankMessage* message);

// Receives the next message of the tag from any rank, dropping others and
// polling as PollPause says, for at most seconds (whatever InterruptSignal says);
// false when none came.
bool ReceiveTagWithin(int tag, double seconds, RankMessage* message);
