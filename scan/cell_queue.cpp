/*
 * Keeps waiting cells in an ordered set whose first entry is the next to hand out.
 */
#include "scan/cell_queue.h"

bool CellQueue::Entry::operator<(const Entry& o) const {
  if (id.level != o.id.level) return id.level < o.id.level;
  if (expected_seconds != o.expected_seconds) return expected_seconds > o.expected_seconds;
  return id < o.id;
}

void CellQueue::Add(const CellId& id, double expected_seconds) { entries_.insert({id, expected_seconds}); }

CellId CellQueue::Take() {
  // Copied first, because erase destroys the entry.
  const CellId id = entries_.begin()->id;
  entries_.erase(entries_.begin());
  return id;
}
