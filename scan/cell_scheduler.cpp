#include "scan/cell_scheduler.h"

CellScheduler::CellScheduler(const ScanGeometry& geometry, const ScanRunSettings& settings, JournalWriter& journal,
                             ScanCells& cells)
    : geometry_(geometry), settings_(settings), journal_(journal), cells_(cells), proved_share_(ProvedShare(geometry, cells)) {
  for (const CellId& id : KnownCells(geometry, cells)) {
    if (cells.count(id) == 0) queue_.Add(id, ExpectedSeconds(id));
  }
}

double CellScheduler::ExpectedSeconds(const CellId& id) const {
  if (id.level == 0) return 0;
  const auto parent = cells_.find(CellId{id.level - 1, id.i / 2, id.j / 2});
  return parent == cells_.end() ? 0 : parent->second.wall_seconds;
}

bool CellScheduler::Take(CellId* id) {
  if (queue_.empty()) return false;
  *id = queue_.Take();
  in_progress_.insert(*id);
  return true;
}

void CellScheduler::GiveBack(const CellId& id) {
  if (in_progress_.erase(id) != 0) queue_.Add(id, ExpectedSeconds(id));
}

bool CellScheduler::Finish(const CellRecord& record, std::string* why) {
  if (in_progress_.count(record.id) == 0) {
    *why = "cell " + CellName(record.id) + " ended but was not in progress";
    return false;
  }
  if (!journal_.Append(JournalCellLine(record), why)) return false;
  in_progress_.erase(record.id);
  cells_[record.id] = record;
  if (record.proved) proved_share_ += CellShare(geometry_, record.id);
  if (!record.Decided() && geometry_.CanSplit(record.id)) {
    for (const CellId& child : geometry_.Children(record.id)) queue_.Add(child, record.wall_seconds);
  }
  ++done_this_run_;
  if (settings_.observer != nullptr) {
    ScanProgress progress;
    progress.done = static_cast<long>(cells_.size());
    progress.known = progress.done + static_cast<long>(queue_.size() + in_progress_.size());
    progress.proved_share = proved_share_;
    progress.done_this_run = done_this_run_;
    settings_.observer->CellFinished(record, progress);
  }
  return true;
}
