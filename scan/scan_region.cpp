/*
 * Turns the cells of a scan into polygons and writes them as JSON. For each region WriteRegionJson
 * picks cells with a predicate, PolygonsOf has them marked on the finest grid, and TracePolygons
 * traces that grid. Tracing takes one connected piece at a time, lists its unit boundary edges and
 * links them into rings, using up each edge once, until none is left. The sign of a ring's area
 * then tells an outer boundary from a hole. Tracing works in integers on flat grids indexed col *
 * rows + row; doubles appear only in the points for drawing.
 */
#include "scan/scan_region.h"

#include <functional>
#include <map>
#include <ostream>
#include <set>

#include "interval/rational_bounds.h"
#include "proof/parameter_text.h"
#include "proof/summary_json.h"

namespace {

using Vertex = std::pair<long, long>;

// Directions in counter-clockwise order: right, up, left, down.
const int kStepC[] = {1, 0, -1, 0};
// Both tables are indexed by direction, and the next index is a left turn: (d + 1) % 4 turns left,
// (d + 3) % 4 turns right. BoundaryEdges and TraceRing depend on this order.
const int kStepA[] = {0, 1, 0, -1};

struct Edge {
  Vertex from;
  int direction;
};

// The cells of the 4-connected piece holding (col, row), marking them seen.
std::vector<Vertex> Piece(const std::vector<bool>& covered, long cols, long rows, long col, long row,
                          std::vector<bool>* seen) {
  std::vector<Vertex> cells, open = {{col, row}};
  (*seen)[static_cast<std::size_t>(col * rows + row)] = true;
  while (!open.empty()) {
    const Vertex v = open.back();
    open.pop_back();
    cells.push_back(v);
    for (int d = 0; d < 4; ++d) {
      const long c = v.first + kStepC[d], a = v.second + kStepA[d];
      if (c < 0 || a < 0 || c >= cols || a >= rows) continue;
      const std::size_t k = static_cast<std::size_t>(c * rows + a);
      // Marking a cell as seen when it is pushed, not when it is popped, keeps it from entering
      // the list twice through two neighbours.
      if (covered[k] && !(*seen)[k]) {
        (*seen)[k] = true;
        open.push_back({c, a});
      }
    }
  }
  return cells;
}

// The boundary edges of a piece, counter-clockwise around each of its cells.
std::multimap<Vertex, int> BoundaryEdges(const std::vector<bool>& covered, long cols, long rows,
                                         const std::vector<Vertex>& cells) {
  auto marked = [&](long c, long a) {
    // Positions outside the grid count as unmarked, so a region that reaches the window's border
    // gets boundary edges there and its rings still close.
    return c >= 0 && a >= 0 && c < cols && a < rows && covered[static_cast<std::size_t>(c * rows + a)];
  };
  std::multimap<Vertex, int> edges;
  for (const Vertex& cell : cells) {
    const long c = cell.first, a = cell.second;
    // An edge is stored under its starting vertex and runs with the cell on its left. Cell (0, 0)
    // alone gives (0,0) right, (1,0) up, (1,1) left and (0,1) down. A side shared by two marked
    // cells gives no edge. Where two marked cells meet only at a corner, two edges start at that
    // vertex, hence the multimap.
    if (!marked(c, a - 1)) edges.insert({{c, a}, 0});
    if (!marked(c + 1, a)) edges.insert({{c + 1, a}, 1});
    if (!marked(c, a + 1)) edges.insert({{c + 1, a + 1}, 2});
    if (!marked(c - 1, a)) edges.insert({{c, a + 1}, 3});
  }
  return edges;
}

// Follows edges from one until the ring closes, turning right first where a
// vertex has two ways on (so that cells touching only at that corner end up
// in different rings); removes the edges used and keeps the corners.
GridRing TraceRing(std::multimap<Vertex, int>* edges) {
  std::vector<Vertex> path;
  std::vector<int> directions;
  auto first = edges->begin();
  const Vertex start = first->first;
  Vertex at = start;
  int direction = first->second;
  edges->erase(first);
  while (true) {
    path.push_back(at);
    directions.push_back(direction);
    at = {at.first + kStepC[direction], at.second + kStepA[direction]};
    if (at == start) break;
    // As many edges end at a vertex as start there, so while the ring is open at least one unused
    // edge leaves this vertex and the search below finds it.
    const auto range = edges->equal_range(at);
    auto chosen = range.second;
    // The turns are tried right, straight, left. Arriving upward (1) between marked cells at lower
    // left and upper right, the edge to the right (0) wins over the one to the left (2), so the
    // path keeps round the empty cell at lower right.
    for (const int turn : {3, 0, 1}) {
      for (auto e = range.first; e != range.second && chosen == range.second; ++e) {
        if (e->second == (direction + turn) % 4) chosen = e;
      }
    }
    direction = chosen->second;
    edges->erase(chosen);
  }
  GridRing ring;
  const std::size_t n = path.size();
  for (std::size_t k = 0; k < n; ++k) {
    // A vertex is a corner when the edge into it and the edge out of it differ in direction. Two
    // cells side by side give a path of 6 vertices, of which 4 remain. Adding n before the
    // subtraction keeps the unsigned index from wrapping at k = 0, where the edge into the start
    // is the last one.
    if (directions[(k + n - 1) % n] != directions[k]) ring.vertices.push_back(path[k]);
  }
  return ring;
}

// Shoelace sum, left doubled to stay in integers: positive for a counter-clockwise ring, negative
// for a clockwise one. The ring (0,0), (2,0), (2,1), (0,1) gives 4, twice its area of 2.
long TwiceArea(const GridRing& ring) {
  long area = 0;
  const std::size_t n = ring.vertices.size();
  for (std::size_t k = 0; k < n; ++k) {
    const Vertex& p = ring.vertices[k];
    const Vertex& q = ring.vertices[(k + 1) % n];
    area += p.first * q.second - q.first * p.second;
  }
  return area;
}

std::string GridPoint(const ExactInterval& window, long index, long parts) {
  const mpq_class x = window.lo + (window.hi - window.lo) * mpq_class(index) / mpq_class(parts);
  // The nearer of the two doubles around the grid point: for drawing only.
  const double down = rational_bounds::Down(x.get_mpq_t()), up = rational_bounds::Up(x.get_mpq_t());
  // Both distances are compared as exact rationals; a tie goes to the lower double.
  return ShortestDecimal(x - mpq_class(down) <= mpq_class(up) - x ? down : up);
}

void WriteRing(std::ostream& out, const GridRing& ring, const ScanGeometry& g) {
  out << "{\"grid\": [";
  for (std::size_t k = 0; k < ring.vertices.size(); ++k) {
    out << (k ? ", " : "") << "[" << ring.vertices[k].first << ", " << ring.vertices[k].second << "]";
  }
  out << "], \"points\": [";
  for (std::size_t k = 0; k < ring.vertices.size(); ++k) {
    out << (k ? ", " : "") << "[" << GridPoint(g.damping_window(), ring.vertices[k].first, g.FineColumns()) << ", "
        << GridPoint(g.forcing_window(), ring.vertices[k].second, g.FineRows()) << "]";
  }
  out << "]}";
}

void WritePolygons(std::ostream& out, const std::vector<GridPolygon>& polygons, const ScanGeometry& g,
                   const char* indent) {
  out << "[";
  for (std::size_t k = 0; k < polygons.size(); ++k) {
    out << (k ? "," : "") << "\n" << indent << "  {\"outer\": ";
    WriteRing(out, polygons[k].outer, g);
    out << ",\n" << indent << "   \"holes\": [";
    for (std::size_t h = 0; h < polygons[k].holes.size(); ++h) {
      out << (h ? ", " : "");
      WriteRing(out, polygons[k].holes[h], g);
    }
    out << "]}";
  }
  out << (polygons.empty() ? "]" : "\n" + std::string(indent) + "]");
}

std::vector<GridPolygon> PolygonsOf(const ScanSummary& s, const std::function<bool(const CellRecord&)>& marked) {
  const ScanGeometry& g = *s.geometry;
  return TracePolygons(MarkedGrid(g, *s.cells, marked), g.FineColumns(), g.FineRows());
}

}  // namespace

std::vector<GridPolygon> TracePolygons(const std::vector<bool>& covered, long cols, long rows) {
  std::vector<GridPolygon> polygons;
  std::vector<bool> seen(covered.size(), false);
  for (long col = 0; col < cols; ++col) {
    for (long row = 0; row < rows; ++row) {
      const std::size_t k = static_cast<std::size_t>(col * rows + row);
      // A piece is traced from the first of its cells met in column order; its other cells are
      // then already seen and are passed over.
      if (!covered[k] || seen[k]) continue;
      std::multimap<Vertex, int> edges = BoundaryEdges(covered, cols, rows, Piece(covered, cols, rows, col, row, &seen));
      GridPolygon polygon;
      while (!edges.empty()) {
        GridRing ring = TraceRing(&edges);
        if (TwiceArea(ring) > 0) {
          polygon.outer = ring;
        } else {
          polygon.holes.push_back(ring);
        }
      }
      polygons.push_back(polygon);
    }
  }
  return polygons;
}

void WriteRegionJson(std::ostream& out, const ScanSummary& s) {
  const ScanGeometry& g = *s.geometry;
  std::set<std::string> refuted_names;
  for (const auto& entry : *s.cells) {
    if (IsRefuted(entry.second)) refuted_names.insert(entry.second.refuted);
  }
  out << "{\n"
      << "  \"program\": \"pendulum_scan\",\n"
      << "  \"window\": {\"damping\": " << JsonString(s.settings.damping)
      << ", \"forcing\": " << JsonString(s.settings.forcing) << "},\n"
      << "  \"grid\": {\"damping_parts\": " << g.FineColumns() << ", \"forcing_parts\": " << g.FineRows() << "},\n"
      << "  \"statements\": [";
  for (std::size_t k = 0; k < s.chosen.size(); ++k) out << (k ? ", " : "") << JsonString(s.chosen[k]);
  out << "],\n  \"proved\": ";
  WritePolygons(out, PolygonsOf(s, IsProved), g, "  ");
  out << ",\n  \"refuted\": ";
  WritePolygons(out, PolygonsOf(s, IsRefuted), g, "  ");
  out << ",\n  \"refuted_by_statement\": {";
  const char* separator = "";
  for (const std::string& name : s.chosen) {
    // Names come out in the order of the chosen statements, and one that refuted no cell gets no
    // entry.
    if (refuted_names.count(name) == 0) continue;
    out << separator << "\n    " << JsonString(name) << ": ";
    WritePolygons(out, PolygonsOf(s, [&name](const CellRecord& r) { return IsRefuted(r) && r.refuted == name; }), g,
                  "    ");
    separator = ",";
  }
  out << (refuted_names.empty() ? "}" : "\n  }") << ",\n  \"undecided\": ";
  // An undecided cell that can still be split is left out here, because its area is accounted for
  // by its children.
  WritePolygons(out, PolygonsOf(s, [&g](const CellRecord& r) { return !r.Decided() && !g.CanSplit(r.id); }), g, "  ");
  out << "\n}\n";
}
