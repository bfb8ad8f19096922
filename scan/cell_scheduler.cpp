#include "scan/cell_scheduler.h"

namespace {

bool Overlap(const DoubleBounds& a, const DoubleBounds& b) { return a.lo <= b.hi && b.lo <= a.hi; }

// What a half of a cell that was not proved is expected to cost: the parent's
// wall time, since the halves lie where the parent's proof ran; but nothing
// for a half that holds the parameters of the parent's failed box. That half
// fails there again, about as fast as a failing cell does (in the default
// window none of them proved, and they took a quarter of their siblings'
// time), so its siblings go first and the last cells of a level are cheap.
double ExpectedSecondsOfHalf(const ScanGeometry& geometry, const CellRecord& parent, const CellId& half) {
  const std::vector<DoubleBounds>& box = parent.failed_box;  // angle, velocity, damping, forcing
  if (box.size() == 4 && Overlap(box[2], geometry.Damping(half)) && Overlap(box[3], geometry.Forcing(half))) return 0;
  return parent.wall_seconds;
}

}  // namespace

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
  return parent == cells_.end() ? 0 : ExpectedSecondsOfHalf(geometry_, parent->second, id);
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
    for (const CellId& child : geometry_.Children(record.id)) {
      queue_.Add(child, ExpectedSecondsOfHalf(geometry_, record, child));
    }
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
