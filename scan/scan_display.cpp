/*
 * Formats the scan's progress for people, either as one status line redrawn in place or as one
 * printed line per finished cell. CellFinished stores the latest progress and BoxesExamined adds
 * to an atomic counter; in live mode both end in ShowLine, which builds the text from that shared
 * state. One mutex guards everything but the box counter.
 */
#include "scan/scan_display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>

#include "scan/scan_report.h"
#include "scan/scan_theorem.h"

// Fractions are cut, not rounded, from a minute up: 125.9 s gives "2m05s" and 3725 s gives
// "1h02m".
std::string Duration(double seconds) {
  char text[32];
  if (seconds < 60) {
    std::snprintf(text, sizeof(text), "%.1fs", seconds);
  } else if (seconds < 3600) {
    std::snprintf(text, sizeof(text), "%dm%02ds", static_cast<int>(seconds / 60), static_cast<int>(seconds) % 60);
  } else {
    std::snprintf(text, sizeof(text), "%dh%02dm", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60) % 60);
  }
  return text;
}

// 12345 gives "12.3k" and 2500000 gives "2.50M".
std::string ShortCount(long count) {
  char text[32];
  if (count < 1000) {
    std::snprintf(text, sizeof(text), "%ld", count);
  } else if (count < 1000000) {
    std::snprintf(text, sizeof(text), "%.1fk", static_cast<double>(count) / 1e3);
  } else {
    std::snprintf(text, sizeof(text), "%.2fM", static_cast<double>(count) / 1e6);
  }
  return text;
}

std::string CellLine(const ScanGeometry& geometry, const CellRecord& r) {
  std::string line = "cell " + CellName(r.id) + " c " + InwardDecimals(r.damping) + " A " +
                     InwardDecimals(r.forcing) + ": " + CellVerdict(geometry, r);
  // A refutation takes precedence over a failed statement; a proved cell gets neither remark.
  if (!r.refuted.empty()) {
    line += " (" + r.refuted + " is false)";
  } else if (!r.proved) {
    line += " (" + (r.first_failed.empty() ? std::string("no statement") : r.first_failed) + " failed)";
  }
  char tail[64];
  std::snprintf(tail, sizeof(tail), ", %ld boxes, %.2f s", r.examined, r.wall_seconds);
  return line + tail;
}

int TerminalColumns() {
  // Asks about standard error. When that is no terminal, or reports a width of 0, 80 columns are
  // assumed.
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

ScanDisplay::ScanDisplay(std::ostream& out, bool live, const ScanGeometry& geometry, ProgressLine::Clock clock,
                         int columns)
    : out_(out), live_(live), geometry_(geometry), clock_(clock), columns_(columns),
      line_(live ? &out : nullptr, clock), start_(clock()) {}

void ScanDisplay::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  line_.Erase();
}

void ScanDisplay::Begin(long done, long known, double proved_share) {
  std::lock_guard<std::mutex> lock(mutex_);
  last_.done = done;
  last_.known = known;
  last_.proved_share = proved_share;
}

void ScanDisplay::CellFinished(const CellRecord& record, const ScanProgress& progress) {
  std::lock_guard<std::mutex> lock(mutex_);
  last_ = progress;
  if (!record.proved && !record.refuted.empty()) {
    const double grid_cells = static_cast<double>(geometry_.columns()) * geometry_.rows();
    // Each level splits a cell in four, so a cell's share of the window shrinks by 4 per level: on
    // an 8x8 grid, a cell of level 2 adds 1 / (64 * 16) = 1/1024.
    refuted_share_ += 1.0 / (grid_cells * static_cast<double>(1L << (2 * record.id.level)));
  }
  if (!live_) {
    out_ << "[" << progress.done << "/" << progress.known << "] " << Duration(clock_() - start_) << " "
         << CellLine(geometry_, record) << "\n"
         << std::flush;
    return;
  }
  ShowLine();
}

void ScanDisplay::BoxesExamined(long count) {
  // Counted before the lock is tried, so no boxes are lost when the redraw is skipped. With
  // try_to_lock, a caller does not wait for another thread's drawing.
  boxes_.fetch_add(count, std::memory_order_relaxed);
  if (!live_) return;
  std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
  if (lock.owns_lock()) ShowLine();
}

// The caller must hold the mutex.
void ScanDisplay::ShowLine() {
  if (!line_.Due()) return;
  const double elapsed = clock_() - start_;
  const long left = last_.known - last_.done;
  char text[200];
  std::snprintf(text, sizeof(text), "cells %ld of %ld known, %.1f%% of the area proved", last_.done, last_.known,
                100.0 * last_.proved_share);
  std::string shown = text;
  if (refuted_share_ > 0) {
    std::snprintf(text, sizeof(text), ", %.1f%% refuted", 100.0 * refuted_share_);
    shown += text;
  }
  shown += ", " + Duration(elapsed);
  // The pace comes from this run's cells alone, as cells taken over from an earlier run cost no
  // time here: 12 cells in 60 s with 30 left give "about 2m30s left". Without a finished cell
  // there is no pace, and the guard also avoids dividing by 0.
  if (last_.done_this_run > 0 && left > 0) {
    shown += ", about " + Duration(elapsed / static_cast<double>(last_.done_this_run) * left) + " left";
  }
  const long boxes = boxes_.load(std::memory_order_relaxed);
  if (boxes > 0) shown += ", " + ShortCount(boxes) + " boxes";
  // One column stays free, so 80 columns show at most 79 characters; a width of 1 or less turns
  // the cut off.
  if (columns_ > 1 && static_cast<int>(shown.size()) > columns_ - 1) shown.resize(static_cast<std::size_t>(columns_ - 1));
  line_.Show(shown);
}
