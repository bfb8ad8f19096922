// The cells of a parameter scan: a window of (c, A), a starting grid of N x M
// cells, and cells halved in both parameters down to a deepest level.
//
// Cell bounds are exact grid points rounded outward. The cell (L, i, j) has
// damping [down(x_k), up(x_{k+1})] with k = i, x_k = c_lo + (c_hi - c_lo) k /
// (N 2^L), computed in exact rational arithmetic (GMP) from the window's
// decimals, and likewise for the forcing with M. Every grid point is a
// rational that does not depend on the level it is reached from (x_k at level
// L is x_{2k} at level L + 1), so neighbours, parents and children round the
// same rational the same way: a shared bound is equal, or the upper neighbour
// starts one ulp below where the lower one ends. The cells of a level cover
// [down(c_lo), up(c_hi)] without a gap, and a rectangle of cells is the box
// from the rounded-down lower corner to the rounded-up upper corner.
#pragma once

#include <gmpxx.h>

#include <string>
#include <vector>

#include "flow/pendulum_parameters.h"

struct CellId {
  int level = 0;  // 0: a cell of the starting grid; each level halves both sides
  long i = 0;     // damping index, 0 .. N 2^level - 1
  long j = 0;     // forcing index, 0 .. M 2^level - 1

  bool operator<(const CellId& o) const {
    return level != o.level ? level < o.level : i != o.i ? i < o.i : j < o.j;
  }
  bool operator==(const CellId& o) const { return level == o.level && i == o.i && j == o.j; }
};

// "L2-13-7": level, damping index, forcing index.
std::string CellName(const CellId& id);
// The inverse of CellName; false for any other text.
bool ReadCellName(const std::string& text, CellId* id);

struct ExactInterval {
  mpq_class lo, hi;
};

// Closed-interval bounds of one parameter, as doubles.
struct DoubleBounds {
  double lo = 0, hi = 0;
};

class ScanGeometry {
 public:
  // The window must be non-empty in both parameters, n, m >= 1, deepest >= 0.
  ScanGeometry(ExactInterval damping, ExactInterval forcing, int n, int m, int deepest);

  int columns() const { return n_; }
  int rows() const { return m_; }
  int deepest() const { return deepest_; }
  const ExactInterval& damping_window() const { return damping_; }
  const ExactInterval& forcing_window() const { return forcing_; }

  bool Contains(const CellId& id) const;
  std::vector<CellId> GridCells() const;  // level 0, in (i, j) order
  bool CanSplit(const CellId& id) const { return id.level < deepest_; }
  // The four halves, in (i, j) order.
  std::vector<CellId> Children(const CellId& id) const;

  DoubleBounds Damping(const CellId& id) const;
  DoubleBounds Forcing(const CellId& id) const;
  PendulumParameters Parameters(const CellId& id) const;

  // The cell's index range [first, last) on the grid of the deepest level.
  long FineFirst(long index, int level) const { return index << (deepest_ - level); }
  long FineEnd(long index, int level) const { return (index + 1) << (deepest_ - level); }
  long FineColumns() const { return static_cast<long>(n_) << deepest_; }
  long FineRows() const { return static_cast<long>(m_) << deepest_; }
  // Bounds of fine index ranges [first, end): what a rectangle of cells covers.
  DoubleBounds FineDamping(long first, long end) const;
  DoubleBounds FineForcing(long first, long end) const;

 private:
  ExactInterval damping_, forcing_;
  int n_, m_, deepest_;
};

// The deepest level whose cells are at least min_cell of the window in both
// sides: the largest L with min_cell * max(n, m) * 2^L <= 1. -1 when even the
// starting grid's cells are smaller than min_cell (or min_cell <= 0).
int DeepestLevel(const mpq_class& min_cell, int n, int m);
