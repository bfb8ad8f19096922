// The cells' bounds against exact rationals: each bound is the double next to
// its exact grid point on the outer side, neighbours share their grid point,
// halves tile their parent, and the cells of a level cover the window.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "interval/rational_bounds.h"
#include "scan/exact_number.h"
#include "scan/scan_geometry.h"

namespace {

// Uses EXPECT because ASSERT cannot return from a function with a result; a text that does not
// parse is reported and the test goes on.
mpq_class Exact(const std::string& text) {
  mpq_class q;
  EXPECT_TRUE(ReadExactNumber(text, &q)) << text;
  return q;
}

// The conversion from double to rational is exact, so the comparisons below have no rounding of
// their own.
mpq_class Of(double x) { return mpq_class(x); }

// Up and Down step to the adjacent double. They serve to show that a bound is tight, unlike
// rational_bounds::Up and Down, which round a rational.
double Up(double x) { return std::nextafter(x, std::numeric_limits<double>::infinity()); }
double Down(double x) { return std::nextafter(x, -std::numeric_limits<double>::infinity()); }

TEST(ExactNumber, ReadsDecimalsAndFractionsExactly) {
  const struct {
    const char* text;
    const char* value;  // as GMP prints p/q
  } cases[] = {{"0.08", "2/25"},      {"1.04", "26/25"}, {"1/64", "1/64"},   {"0.015625", "1/64"},
               {"-1.5e-3", "-3/2000"}, {"2E2", "200"},   {".5", "1/2"},      {"5.", "5"},
               {"+3/6", "1/2"},       {"0", "0"}};
  // get_str prints the fraction as it is stored, so "+3/6" passes only if the reader has reduced
  // it to 1/2.
  for (const auto& c : cases) {
    mpq_class q;
    ASSERT_TRUE(ReadExactNumber(c.text, &q)) << c.text;
    EXPECT_EQ(q.get_str(), c.value) << c.text;
  }
  for (const char* bad : {"", ".", "1/0", "1/", "/2", " 1", "1 ", "0x10", "1e", "1e+", "1.2.3", "--1", "1/2/3",
                          "1.5/2", "nan", "inf"}) {
    mpq_class q;
    EXPECT_FALSE(ReadExactNumber(bad, &q)) << "'" << bad << "'";
  }
  mpq_class lo, hi;
  EXPECT_TRUE(ReadExactRange("0.08:0.12", &lo, &hi));
  EXPECT_EQ(hi, Exact("3/25"));
  for (const char* bad : {"0.08", "0.08:", ":1", "1:2:3", "a:b"}) EXPECT_FALSE(ReadExactRange(bad, &lo, &hi)) << bad;
}

TEST(RationalBounds, AreTheNearestDoublesOnTheirSide) {
  for (const char* text : {"0.08", "0.12", "1/3", "-1/3", "0.96", "1", "1e-30", "123456789.123456789"}) {
    const mpq_class q = Exact(text);
    // Two comparisons pin each bound: down is not above q, while the next double after it already
    // is. The same holds mirrored for up.
    const double down = rational_bounds::Down(q.get_mpq_t()), up = rational_bounds::Up(q.get_mpq_t());
    EXPECT_LE(Of(down), q) << text;
    EXPECT_GT(Of(Up(down)), q) << text;
    EXPECT_GE(Of(up), q) << text;
    EXPECT_LT(Of(Down(up)), q) << text;
    // A value that is itself a double, such as 1, must not be widened.
    if (Of(down) == q) {
      EXPECT_EQ(down, up) << text;
    }
  }
}

TEST(RationalBounds, DecimalsAreRoundedOutward) {
  // digits counts significant digits, not decimals: 1e-7 with 3 digits gives 9.99e-08 below, since
  // the double nearest to 1e-7 lies slightly under it.
  const struct {
    double x;
    int digits;
    const char* down;
    const char* up;
  } cases[] = {{0.1, 3, "0.1", "0.101"},  // 0.1 is 0.1000000000000000055...
               {0.12, 12, "0.119999999999", "0.12"},  // 0.12 is 0.1199999999999999955...
               {1.0, 5, "1", "1"},
               {-0.1, 3, "-0.101", "-0.1"},
               {1e-7, 3, "9.99e-08", "1e-07"}};
  for (const auto& c : cases) {
    EXPECT_EQ(rational_bounds::DecimalDown(c.x, c.digits), c.down) << c.x;
    EXPECT_EQ(rational_bounds::DecimalUp(c.x, c.digits), c.up) << c.x;
    EXPECT_LE(Exact(rational_bounds::DecimalDown(c.x, c.digits)), Of(c.x));
    EXPECT_GE(Exact(rational_bounds::DecimalUp(c.x, c.digits)), Of(c.x));
  }
}

// A cell has one spelling only, so leading zeros, signs, a lower-case l and trailing characters
// are all refused.
TEST(CellName, RoundTripsAndRejectsOtherSpellings) {
  for (const CellId id : {CellId{0, 0, 0}, CellId{3, 63, 17}, CellId{12, 100000, 5}}) {
    CellId read;
    ASSERT_TRUE(ReadCellName(CellName(id), &read));
    EXPECT_TRUE(read == id);
  }
  for (const char* bad : {"L0-0", "L-1-0-0", "L01-0-0", "L0-00-1", "L0-0-1 ", "l0-0-0", "L0-+1-0", "L0-0-0x"}) {
    CellId read;
    EXPECT_FALSE(ReadCellName(bad, &read)) << bad;
  }
}

TEST(DeepestLevel, IsTheLastLevelWhoseCellsAreNotSmallerThanTheSmallestCell) {
  // A cell's side at a level is 1 / (n * 2^level) of the window. For n = 8 level 2 gives 1/32 and
  // level 3 gives 1/64, so 1/63 stops at 2 and 1/65 at 3. The axis with more parts decides. -1
  // means that no level fits, as the level 0 cells are already too small, or that the smallest
  // cell is 0.
  const struct {
    const char* min_cell;
    int n, m, level;
  } cases[] = {{"1/64", 8, 8, 3},  {"0.015625", 8, 8, 3}, {"1/65", 8, 8, 3}, {"1/63", 8, 8, 2},
               {"1/8", 8, 8, 0},   {"1/7", 8, 8, -1},     {"1/64", 8, 2, 3}, {"1/64", 2, 8, 3},
               {"1/2", 1, 1, 1},   {"1", 1, 1, 0},        {"0", 4, 4, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(DeepestLevel(Exact(c.min_cell), c.n, c.m), c.level) << c.min_cell << " " << c.n << "x" << c.m;
  }
}

// The ends are kept as text so that they reach the geometry as exact rationals; 1/3 has no exact
// double.
struct Window {
  const char *c_lo, *c_hi, *a_lo, *a_hi;
  int n, m, deepest;
};

class CellTiling : public ::testing::TestWithParam<Window> {
 protected:
  ScanGeometry Geometry() const {
    const Window& w = GetParam();
    return ScanGeometry({Exact(w.c_lo), Exact(w.c_hi)}, {Exact(w.a_lo), Exact(w.a_hi)}, w.n, w.m, w.deepest);
  }
};

// Each bound is the outward double of its exact grid point lo + (hi - lo) k / parts.
TEST_P(CellTiling, BoundsAreTheOutwardRoundingsOfExactGridPoints) {
  const Window& w = GetParam();
  const ScanGeometry g = Geometry();
  for (int level = 0; level <= w.deepest; ++level) {
    // Each level doubles the parts of both axes: 8 columns become 8 << 3 = 64 at level 3.
    const long parts_c = static_cast<long>(w.n) << level, parts_a = static_cast<long>(w.m) << level;
    for (long i = 0; i < parts_c; ++i) {
      const DoubleBounds b = g.Damping({level, i, 0});
      const mpq_class lo = Exact(w.c_lo) + (Exact(w.c_hi) - Exact(w.c_lo)) * mpq_class(i, parts_c);
      const mpq_class hi = Exact(w.c_lo) + (Exact(w.c_hi) - Exact(w.c_lo)) * mpq_class(i + 1, parts_c);
      EXPECT_LE(Of(b.lo), lo);
      // Tightness: the next double up would already lie inside the cell and leave a strip
      // uncovered.
      EXPECT_GT(Of(Up(b.lo)), lo);
      EXPECT_GE(Of(b.hi), hi);
      EXPECT_LT(Of(Down(b.hi)), hi);
    }
    for (long j = 0; j < parts_a; ++j) {
      const DoubleBounds b = g.Forcing({level, 0, j});
      const mpq_class lo = Exact(w.a_lo) + (Exact(w.a_hi) - Exact(w.a_lo)) * mpq_class(j, parts_a);
      EXPECT_LE(Of(b.lo), lo);
      EXPECT_GT(Of(Up(b.lo)), lo);
    }
  }
}

TEST_P(CellTiling, NeighboursMeetWithoutAGapAndHalvesTileTheirParent) {
  const Window& w = GetParam();
  const ScanGeometry g = Geometry();
  for (int level = 0; level <= w.deepest; ++level) {
    const long parts_c = static_cast<long>(w.n) << level, parts_a = static_cast<long>(w.m) << level;
    EXPECT_LE(Of(g.Damping({level, 0, 0}).lo), Exact(w.c_lo));
    EXPECT_GE(Of(g.Damping({level, parts_c - 1, 0}).hi), Exact(w.c_hi));
    EXPECT_LE(Of(g.Forcing({level, 0, 0}).lo), Exact(w.a_lo));
    EXPECT_GE(Of(g.Forcing({level, 0, parts_a - 1}).hi), Exact(w.a_hi));
    for (long i = 0; i + 1 < parts_c; ++i) {
      // Both bounds come from the same grid point, rounded up for left.hi and down for right.lo.
      // They are equal if the point is a double and adjacent doubles otherwise.
      const DoubleBounds left = g.Damping({level, i, 0}), right = g.Damping({level, i + 1, 0});
      EXPECT_GE(left.hi, right.lo);        // no gap
      EXPECT_LE(left.hi, Up(right.lo));    // an overlap of an ulp at most
      EXPECT_LT(left.lo, right.lo);
    }
    for (long j = 0; j + 1 < parts_a; ++j) {
      const DoubleBounds low = g.Forcing({level, 0, j}), high = g.Forcing({level, 0, j + 1});
      EXPECT_GE(low.hi, high.lo);
      EXPECT_LE(low.hi, Up(high.lo));
    }
    // Children lie one level further down, and the geometry is built only as far as deepest.
    if (level == w.deepest) continue;
    for (long i = 0; i < parts_c; ++i) {
      for (long j = 0; j < parts_a; j += 3) {
        const CellId parent{level, i, j};
        // The checks below fix the order of the children: low c with low A, low c with high A,
        // high c with low A, high c with high A.
        const std::vector<CellId> halves = g.Children(parent);
        ASSERT_EQ(halves.size(), 4u);
        // Equality is exact because the parent's grid point k / parts is the child's 2k / (2
        // parts), and the same rational rounds to the same double.
        EXPECT_EQ(g.Damping(halves[0]).lo, g.Damping(parent).lo);
        EXPECT_EQ(g.Damping(halves[3]).hi, g.Damping(parent).hi);
        EXPECT_EQ(g.Forcing(halves[0]).lo, g.Forcing(parent).lo);
        EXPECT_EQ(g.Forcing(halves[3]).hi, g.Forcing(parent).hi);
        EXPECT_EQ(g.Damping(halves[0]).hi, g.Damping(halves[1]).hi);  // same column
        EXPECT_EQ(g.Forcing(halves[0]).hi, g.Forcing(halves[2]).hi);  // same row
      }
    }
  }
}

// The windows cover uneven grids, ends that are not doubles, and ranges across zero. The third is
// only 1e-7 wide: at level 6 its 2 << 6 = 128 columns are about 7.8e-10 wide, still far more than
// the spacing of doubles near 0.1.
INSTANTIATE_TEST_SUITE_P(Windows, CellTiling,
                         ::testing::Values(Window{"0.08", "0.12", "0.96", "1.04", 8, 8, 3},
                                           Window{"1/3", "2/3", "-1/7", "1/7", 3, 5, 4},
                                           Window{"0.1", "0.1000001", "0.9999999", "1", 2, 2, 6},
                                           Window{"-0.01", "0.01", "0.5", "1.5", 1, 7, 2}));

}  // namespace
