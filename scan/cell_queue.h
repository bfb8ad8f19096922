// The cells waiting for a worker (a thread or an MPI rank), in the order they
// are handed out: lower level first (a level's halves exist only once their
// parent failed, and a larger cell costs more), then the largest expected
// cost first, so that the long cells start early and do not finish last on a
// few workers while the others idle; ties by cell id. The expected cost of a
// half is its parent's measured wall time (the halves lie where the parent's
// proof ran), or nothing for the half that holds the parent's failed box (it
// fails again, fast; CellScheduler); a cell of the starting grid has none (0).
#pragma once

#include <cstddef>
#include <set>

#include "scan/scan_geometry.h"

class CellQueue {
 public:
  void Add(const CellId& id, double expected_seconds);
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  // The first cell in hand-out order, removed. Not on an empty queue.
  CellId Take();

 private:
  struct Entry {
    CellId id;
    double expected_seconds;
    bool operator<(const Entry& o) const;
  };
  std::set<Entry> entries_;
};
