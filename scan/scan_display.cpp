/*
 * Formats finished cells for people, either as a log line per cell or as one progress line redrawn
 * at limited intervals. CellFinished chooses between the two by the live flag fixed at
 * construction, and the elapsed time counts from that construction. The geometry and the stream
 * are held by reference and must outlive the display.
 */
#include "scan/scan_display.h"

#include <cstdio>
#include <ostream>

#include "scan/scan_report.h"
#include "scan/scan_theorem.h"

// Fractions are cut off from one minute up: 125.9 gives 2m05s and 3725 gives 1h02m.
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

std::string CellLine(const ScanGeometry& geometry, const CellRecord& r) {
  std::string line = "cell " + CellName(r.id) + " c " + InwardDecimals(r.damping) + " A " +
                     InwardDecimals(r.forcing) + ": " + CellVerdict(geometry, r);
  if (!r.proved) line += " (" + (r.first_failed.empty() ? std::string("no statement") : r.first_failed) + " failed)";
  char tail[64];
  std::snprintf(tail, sizeof(tail), ", %ld boxes, %.2f s", r.examined, r.wall_seconds);
  return line + tail;
}

ScanDisplay::ScanDisplay(std::ostream& out, bool live, const ScanGeometry& geometry, ProgressLine::Clock clock)
    : out_(out), live_(live), geometry_(geometry), clock_(clock), line_(live ? &out : nullptr, clock),
      start_(clock()) {}

void ScanDisplay::CellFinished(const CellRecord& record, const ScanProgress& progress) {
  if (!live_) {
    out_ << CellLine(geometry_, record) << "\n" << std::flush;
    return;
  }
  // Updates that come too soon are dropped, so the last cells may never appear on the line.
  if (!line_.Due()) return;
  const double elapsed = clock_() - start_;
  const long left = progress.known - progress.done;
  char text[160];
  std::snprintf(text, sizeof(text), "cells %ld of %ld known, %.1f%% of the area proved, %s", progress.done,
                progress.known, 100.0 * progress.proved_share, Duration(elapsed).c_str());
  std::string shown = text;
  // The pace comes from this run's cells, because resumed ones took none of its time: 40 cells in
  // 120 s with 100 left give 3 s each, about 5m00s.
  if (progress.done_this_run > 0 && left > 0) {
    shown += ", about " + Duration(elapsed / static_cast<double>(progress.done_this_run) * left) + " left";
  }
  line_.Show(shown);
}
