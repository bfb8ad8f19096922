// The regions of a scan as polygons: small grids whose rings are known, and
// random grids whose polygons must hold exactly the marked cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <regex>

#include "scan/exact_number.h"
#include "scan/scan_region.h"
#include "tests/scan/scan_files.h"
#include "tests/scan/scan_program_fixture.h"

namespace {

using Vertex = std::pair<long, long>;

// A grid drawn as text: one string per row, the top row first; 'X' marks a cell.
struct Drawn {
  std::vector<bool> covered;
  long cols = 0, rows = 0;
};

Drawn Draw(const std::vector<std::string>& picture) {
  Drawn d;
  d.rows = static_cast<long>(picture.size());
  d.cols = static_cast<long>(picture[0].size());
  d.covered.assign(static_cast<std::size_t>(d.cols * d.rows), false);
  for (long r = 0; r < d.rows; ++r) {
    for (long c = 0; c < d.cols; ++c) {
      d.covered[static_cast<std::size_t>(c * d.rows + r)] = picture[static_cast<std::size_t>(d.rows - 1 - r)][c] == 'X';
    }
  }
  return d;
}

// The ring from its smallest vertex on, so rings compare whatever their start.
std::vector<Vertex> Normalised(const GridRing& ring) {
  std::vector<Vertex> v = ring.vertices;
  std::rotate(v.begin(), std::min_element(v.begin(), v.end()), v.end());
  return v;
}

long TwiceArea(const GridRing& ring) {
  long area = 0;
  for (std::size_t k = 0; k < ring.vertices.size(); ++k) {
    const Vertex& p = ring.vertices[k];
    const Vertex& q = ring.vertices[(k + 1) % ring.vertices.size()];
    area += p.first * q.second - q.first * p.second;
  }
  return area;
}

// Even-odd rule over every ring: is the point (x, y) inside the region?
bool Inside(const std::vector<GridPolygon>& polygons, double x, double y) {
  bool inside = false;
  auto cross = [&](const GridRing& ring) {
    for (std::size_t k = 0; k < ring.vertices.size(); ++k) {
      const Vertex& p = ring.vertices[k];
      const Vertex& q = ring.vertices[(k + 1) % ring.vertices.size()];
      if ((p.second > y) != (q.second > y) &&
          x < p.first + (y - p.second) * double(q.first - p.first) / double(q.second - p.second)) {
        inside = !inside;
      }
    }
  };
  for (const GridPolygon& polygon : polygons) {
    cross(polygon.outer);
    for (const GridRing& hole : polygon.holes) cross(hole);
  }
  return inside;
}

TEST(TracePolygons, KnownShapes) {
  const struct {
    const char* what;
    std::vector<std::string> picture;
    std::vector<std::vector<Vertex>> outers;  // normalised, in the order found
    std::vector<std::size_t> holes;           // per polygon
  } cases[] = {
      {"one cell", {"X"}, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, {0}},
      {"a row: corners only", {"XXX"}, {{{0, 0}, {3, 0}, {3, 1}, {0, 1}}}, {0}},
      {"an L", {"X.", "XX"}, {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}, {0}},
      {"a ring round a hole", {"XXX", "X.X", "XXX"}, {{{0, 0}, {3, 0}, {3, 3}, {0, 3}}}, {1}},
      {"cells touching at a corner", {".X", "X."}, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}},
       {0, 0}},
      {"a hole touching the outside at a corner", {"XX.", "X.X", "XXX"},
       {{{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 3}, {0, 3}}}, {1}},
      {"nothing", {"..", ".."}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Drawn d = Draw(c.picture);
    const std::vector<GridPolygon> polygons = TracePolygons(d.covered, d.cols, d.rows);
    ASSERT_EQ(polygons.size(), c.outers.size());
    for (std::size_t k = 0; k < polygons.size(); ++k) {
      EXPECT_EQ(Normalised(polygons[k].outer), c.outers[k]);
      EXPECT_GT(TwiceArea(polygons[k].outer), 0);  // counter-clockwise
      ASSERT_EQ(polygons[k].holes.size(), c.holes[k]);
      for (const GridRing& hole : polygons[k].holes) EXPECT_LT(TwiceArea(hole), 0);  // clockwise
    }
  }
  // The hole of the ring is the middle cell, clockwise.
  const Drawn ring = Draw({"XXX", "X.X", "XXX"});
  EXPECT_EQ(Normalised(TracePolygons(ring.covered, 3, 3)[0].holes[0]),
            (std::vector<Vertex>{{1, 1}, {1, 2}, {2, 2}, {2, 1}}));
}

// Random grids: the polygons hold every marked cell's centre and no other,
// and their areas add up to the marked count.
TEST(TracePolygons, RandomGridsAreCoveredExactly) {
  std::mt19937 random(20270102);
  for (int trial = 0; trial < 300; ++trial) {
    const long cols = 1 + random() % 9, rows = 1 + random() % 9;
    const double density = (random() % 100) / 100.0;
    std::vector<bool> covered(static_cast<std::size_t>(cols * rows));
    long marked = 0;
    for (std::size_t k = 0; k < covered.size(); ++k) marked += (covered[k] = (random() % 100) < density * 100);
    const std::vector<GridPolygon> polygons = TracePolygons(covered, cols, rows);
    long twice_area = 0;
    for (const GridPolygon& p : polygons) {
      twice_area += TwiceArea(p.outer);
      for (const GridRing& hole : p.holes) twice_area += TwiceArea(hole);
    }
    ASSERT_EQ(twice_area, 2 * marked) << trial;
    for (long c = 0; c < cols; ++c) {
      for (long r = 0; r < rows; ++r) {
        ASSERT_EQ(Inside(polygons, c + 0.5, r + 0.5), covered[static_cast<std::size_t>(c * rows + r)])
            << trial << ": " << c << " " << r;
      }
    }
  }
}

using ScanRegion = scan_test::ScanProgramTest;

// Twice the area, in fine cells, of the rings written in a part of region.json
// (outer rings count positive, holes negative, as their orientation gives).
long TwiceAreaOfRings(const std::string& json) {
  static const std::regex ring("\"grid\": \\[((\\[-?[0-9]+, -?[0-9]+\\](, )?)*)\\]");
  static const std::regex vertex("\\[(-?[0-9]+), (-?[0-9]+)\\]");
  long twice = 0;
  for (auto r = std::sregex_iterator(json.begin(), json.end(), ring); r != std::sregex_iterator(); ++r) {
    GridRing parsed;
    const std::string list = (*r)[1];
    for (auto v = std::sregex_iterator(list.begin(), list.end(), vertex); v != std::sregex_iterator(); ++v) {
      parsed.vertices.push_back({std::stol((*v)[1]), std::stol((*v)[2])});
    }
    twice += TwiceArea(parsed);
  }
  return twice;
}

// region.json of a scan: the proved, refuted and undecided regions, and
// each vertex as the grid point it stands for.
TEST_F(ScanRegion, TheRegionFileHoldsEveryVerdictsPolygons) {
  ASSERT_EQ(Run(With(scan_test::kSmall, {"--out", "s"}), scan_test::Refuting()), kScanSomeNotProved) << messages_;
  const std::string json = scan_test::Slurp("s/region.json");
  EXPECT_NE(json.find("\"grid\": {\"damping_parts\": 16, \"forcing_parts\": 16}"), std::string::npos) << json;
  for (const char* key : {"\"proved\": [", "\"refuted\": [", "\"undecided\": [", "\"refuted_by_statement\": {"}) {
    EXPECT_NE(json.find(key), std::string::npos) << key;
  }
  EXPECT_NE(json.find("\"Cond11\": [", json.find("refuted_by_statement")), std::string::npos);
  EXPECT_NE(json.find("\"Cond12\": [", json.find("refuted_by_statement")), std::string::npos);
  // The window's corner (grid 0, 0) is a point of the refuted region: (0.08, 0.96).
  const std::size_t refuted = json.find("\"refuted\": [");
  const std::size_t undecided = json.find("\"undecided\": [");
  const std::string refuted_part = json.substr(refuted, undecided - refuted);
  EXPECT_NE(refuted_part.find("[0, 0]"), std::string::npos) << refuted_part;
  EXPECT_NE(refuted_part.find("[0.08, 0.96]"), std::string::npos) << refuted_part;
  const std::string proved_part = json.substr(json.find("\"proved\": ["), refuted - json.find("\"proved\": ["));
  EXPECT_EQ(proved_part.find("[0, 0]"), std::string::npos) << proved_part;
  // Each region's rings enclose exactly its cells' area.
  const ScanGeometry g = [] {
    mpq_class c_lo, c_hi, a_lo, a_hi;
    ReadExactRange("0.08:0.12", &c_lo, &c_hi);
    ReadExactRange("0.96:1.04", &a_lo, &a_hi);
    return ScanGeometry({c_lo, c_hi}, {a_lo, a_hi}, 4, 4, 2);
  }();
  long proved = 0, refuted_cells = 0, undecided_cells = 0;
  for (const CellRecord& r : scan_test::JournalCells("s")) {
    const long fine = 1L << (2 * (2 - r.id.level));
    if (r.proved) proved += fine;
    if (!r.refuted.empty()) refuted_cells += fine;
    if (!r.Decided() && !g.CanSplit(r.id)) undecided_cells += fine;
  }
  const std::size_t by_statement = json.find("\"refuted_by_statement\"");
  EXPECT_EQ(TwiceAreaOfRings(proved_part), 2 * proved);
  EXPECT_EQ(TwiceAreaOfRings(json.substr(refuted, by_statement - refuted)), 2 * refuted_cells);
  EXPECT_EQ(TwiceAreaOfRings(json.substr(by_statement, undecided - by_statement)), 2 * refuted_cells);
  EXPECT_EQ(TwiceAreaOfRings(json.substr(undecided)), 2 * undecided_cells);
  EXPECT_EQ(proved + refuted_cells + undecided_cells, 256);
}

}  // namespace
