/*
 * Maps cell indices to parameter boxes. A cell's index is first shifted to the grid of the deepest
 * level, the grid point is computed as an exact fraction of the window, and the conversion to
 * double comes last, rounded outward. Cells and larger rectangles share that path, so their common
 * bounds agree. Callers check Contains or CanSplit first; the conversions do not check again.
 */
#include "scan/scan_geometry.h"

#include <algorithm>
#include <cstdio>

#include "interval/rational_bounds.h"

namespace {

constexpr int kLevelLimit = 40;

// lo + (hi - lo) k / parts, exactly.
mpq_class GridPoint(const ExactInterval& window, long k, long parts) {
  mpq_class point = window.lo + (window.hi - window.lo) * mpq_class(k, parts);
  point.canonicalize();
  return point;
}

// The upper bound is the grid point at end itself, so a half-open index range becomes a closed
// interval.
DoubleBounds Rounded(const ExactInterval& window, long first, long end, long parts) {
  const mpq_class lo = GridPoint(window, first, parts), hi = GridPoint(window, end, parts);
  return {rational_bounds::Down(lo.get_mpq_t()), rational_bounds::Up(hi.get_mpq_t())};
}

}  // namespace

std::string CellName(const CellId& id) {
  char text[64];
  std::snprintf(text, sizeof(text), "L%d-%ld-%ld", id.level, id.i, id.j);
  return text;
}

bool ReadCellName(const std::string& text, CellId* id) {
  int level = 0;
  long i = 0, j = 0;
  int used = 0;
  // The %n is not counted in sscanf's result; it stores how many characters were read, which
  // exposes trailing text: L1-2-3x reads 6 of 7.
  if (std::sscanf(text.c_str(), "L%d-%ld-%ld%n", &level, &i, &j, &used) != 3) return false;
  if (used != static_cast<int>(text.size()) || level < 0 || i < 0 || j < 0) return false;
  const CellId read{level, i, j};
  if (CellName(read) != text) return false;  // no leading zeros, signs or spaces
  *id = read;
  return true;
}

ScanGeometry::ScanGeometry(ExactInterval damping, ExactInterval forcing, int n, int m, int deepest)
    : damping_(std::move(damping)), forcing_(std::move(forcing)), n_(n), m_(m), deepest_(deepest) {}

bool ScanGeometry::Contains(const CellId& id) const {
  // The level is tested first because a shift by a negative or oversized count is undefined.
  return id.level >= 0 && id.level <= deepest_ && id.i >= 0 && id.j >= 0 &&
         id.i < (static_cast<long>(n_) << id.level) && id.j < (static_cast<long>(m_) << id.level);
}

std::vector<CellId> ScanGeometry::GridCells() const {
  std::vector<CellId> cells;
  for (long i = 0; i < n_; ++i) {
    for (long j = 0; j < m_; ++j) cells.push_back({0, i, j});
  }
  return cells;
}

std::vector<CellId> ScanGeometry::Children(const CellId& id) const {
  // Cell (0, 3, 5) gives (1, 6, 10), (1, 6, 11), (1, 7, 10) and (1, 7, 11).
  std::vector<CellId> children;
  for (long di = 0; di < 2; ++di) {
    for (long dj = 0; dj < 2; ++dj) children.push_back({id.level + 1, 2 * id.i + di, 2 * id.j + dj});
  }
  return children;
}

DoubleBounds ScanGeometry::Damping(const CellId& id) const {
  // With deepest level 3, index 5 at level 1 becomes the fine range 20 to 24; on 8 columns over
  // 0.08:0.12 that is 0.0925 to 0.095.
  return FineDamping(FineFirst(id.i, id.level), FineEnd(id.i, id.level));
}

DoubleBounds ScanGeometry::Forcing(const CellId& id) const {
  return FineForcing(FineFirst(id.j, id.level), FineEnd(id.j, id.level));
}

DoubleBounds ScanGeometry::FineDamping(long first, long end) const {
  return Rounded(damping_, first, end, FineColumns());
}

DoubleBounds ScanGeometry::FineForcing(long first, long end) const {
  return Rounded(forcing_, first, end, FineRows());
}

PendulumParameters ScanGeometry::Parameters(const CellId& id) const {
  const DoubleBounds c = Damping(id), a = Forcing(id);
  return {INTERVAL(c.lo, c.hi), INTERVAL(a.lo, a.hi)};
}

int DeepestLevel(const mpq_class& min_cell, int n, int m) {
  if (min_cell <= 0) return -1;
  const mpq_class grid_cell = min_cell * std::max(n, m);
  int level = -1;
  mpq_class side = grid_cell;  // min_cell * max(n, m) * 2^(level + 1)
  // For 1/64 on an 8x8 grid the side runs 1/8, 1/4, 1/2, 1, so the result is 3; the next side, 2,
  // ends the loop.
  while (side <= 1 && level < kLevelLimit) {
    ++level;
    side *= 2;
  }
  return level;
}
