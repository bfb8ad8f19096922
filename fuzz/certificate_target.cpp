// Fuzzes the checker's certificate reader and tree walk. Neither may crash,
// and a text they accept must describe a tree whose leaves tile the root.
// That is decided here without the reader or the walker: the text is parsed
// again by the small reader below (format versions 1, 2 and 3), the boxes are
// rebuilt from the root and the cuts, and the leaves must lie in the root,
// have pairwise disjoint interiors and fill the root's volume exactly
// (rational arithmetic, GMP). Any departure aborts. Version 3 adds a program
// line and the " mapped" hint, which do not change the tree.
#include <gmpxx.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "check/bisection_tree.h"
#include "check/certificate.h"

namespace {

// Angle, velocity and, in version 2, damping and forcing.
constexpr int kComponents = 4;
using Box = std::array<std::array<double, 2>, kComponents>;

struct CutOrLeaf {
  bool cut = false;
  int dim = 0;  // 1 .. 4
  double value = 0;
};

struct ParsedText {
  Box root{};
  std::vector<CutOrLeaf> records;
};

[[noreturn]] void Fail(const std::string& what, const std::string& text) {
  std::fprintf(stderr, "certificate fuzz: %s\n--- accepted text ---\n%s--- end ---\n", what.c_str(), text.c_str());
  std::abort();
}

// Reads doubles with sscanf("%la"), which takes every spelling strtod does:
// more lenient than the checker, which is what an oracle may be.
bool ReadBounds(const std::string& line, const char* keyword, double* out) {
  std::istringstream words(line);
  std::string word;
  if (!(words >> word) || word != keyword) return false;
  for (int i = 0; i < 4; ++i) {
    if (!(words >> word) || std::sscanf(word.c_str(), "%la", &out[i]) != 1) return false;
  }
  return true;
}

// The records of an accepted text, read independently of the checker.
bool ParseText(const std::string& text, ParsedText* parsed) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  if (lines.size() < 4) return false;
  const bool v3 = lines[0] == "pendulum-certificate 3";
  const bool v2 = v3 || lines[0] == "pendulum-certificate 2";
  if (!v2 && lines[0] != "pendulum-certificate 1") return false;
  if (v3 && lines[1].rfind("program ", 0) != 0) return false;
  size_t next = v3 ? 3 : 2;  // version 3: the program line before the statement
  double params[4] = {0.1, 0.1, 1.0, 1.0};  // version 1: c = 1/10, A = 1, never cut
  if (v2 && !ReadBounds(lines[next++], "parameters", params)) return false;
  double state[4];
  if (!ReadBounds(lines[next++], "root", state)) return false;
  parsed->root = Box{{{state[0], state[1]}, {state[2], state[3]}, {params[0], params[1]}, {params[2], params[3]}}};
  long long count = -1;
  if (std::sscanf(lines.back().c_str(), "end %lld", &count) != 1) return false;
  for (; next + 1 < lines.size(); ++next) {
    CutOrLeaf r;
    char dim = 0;
    if (lines[next].rfind("leaf ", 0) == 0) {
      parsed->records.push_back(r);
      continue;
    }
    char value[64];
    if (std::sscanf(lines[next].c_str(), "cut %c %63s", &dim, value) != 2 || dim < '1' || dim > '4' ||
        std::sscanf(value, "%la", &r.value) != 1) {
      return false;
    }
    r.cut = true;
    r.dim = dim - '0';
    parsed->records.push_back(r);
  }
  return count == static_cast<long long>(parsed->records.size());
}

// The leaves of the tree in pre-order, upper half first; false when the
// records do not form exactly one tree.
bool Leaves(const ParsedText& parsed, std::vector<Box>* leaves) {
  std::vector<Box> pending{parsed.root};
  for (const CutOrLeaf& r : parsed.records) {
    if (pending.empty()) return false;
    const Box box = pending.back();
    pending.pop_back();
    if (!r.cut) {
      leaves->push_back(box);
      continue;
    }
    Box lower = box, upper = box;
    lower[r.dim - 1][1] = r.value;
    upper[r.dim - 1][0] = r.value;
    pending.push_back(lower);
    pending.push_back(upper);
  }
  return pending.empty();
}

// Volume over the components in which the root has width: a component the
// root holds at one value (a parameter given as a point) cannot be cut
// strictly inside, so every leaf shares it and it adds no dimension.
mpq_class Volume(const Box& box, const Box& root) {
  mpq_class v = 1;
  for (int k = 0; k < kComponents; ++k) {
    if (root[k][0] == root[k][1]) continue;
    v *= mpq_class(box[k][1]) - mpq_class(box[k][0]);
  }
  return v;
}

// Inside the root, and of positive width wherever the root has width (every
// cut lies strictly inside its box).
bool Inside(const Box& box, const Box& root) {
  for (int k = 0; k < kComponents; ++k) {
    const bool thin = root[k][0] == root[k][1];
    if (!(root[k][0] <= box[k][0] && box[k][1] <= root[k][1])) return false;
    if (thin ? box[k][0] != box[k][1] : !(box[k][0] < box[k][1])) return false;
  }
  return true;
}

bool InteriorsMeet(const Box& a, const Box& b, const Box& root) {
  for (int k = 0; k < kComponents; ++k) {
    if (root[k][0] == root[k][1]) continue;
    if (a[k][1] <= b[k][0] || b[k][1] <= a[k][0]) return false;
  }
  return true;
}

void CheckTiling(const std::string& text, const ParsedText& parsed) {
  std::vector<Box> leaves;
  if (!Leaves(parsed, &leaves)) Fail("the records do not form one tree", text);
  mpq_class filled = 0;
  for (size_t i = 0; i < leaves.size(); ++i) {
    if (!Inside(leaves[i], parsed.root)) {
      Fail("leaf " + std::to_string(i) + " is not inside the root or has no width", text);
    }
    for (size_t j = 0; j < i; ++j) {
      if (InteriorsMeet(leaves[i], leaves[j], parsed.root)) {
        Fail("leaves " + std::to_string(j) + " and " + std::to_string(i) + " overlap", text);
      }
    }
    filled += Volume(leaves[i], parsed.root);
  }
  if (filled != Volume(parsed.root, parsed.root)) Fail("the leaves do not fill the root", text);
}

// What the checker read must be what the text says.
void CheckRecordsAgree(const std::string& text, const check::Certificate& c, const ParsedText& parsed) {
  if (c.records.size() != parsed.records.size()) Fail("the reader kept a different number of records", text);
  for (size_t i = 0; i < c.records.size(); ++i) {
    const check::Record& r = c.records[i];
    const CutOrLeaf& p = parsed.records[i];
    if (r.cut != p.cut || (r.cut && (r.dim != p.dim || r.value != p.value))) {
      Fail("record " + std::to_string(i) + " was read differently", text);
    }
  }
  const check::DoubleBox& root = c.root;
  if (root.x_lo != parsed.root[0][0] || root.x_hi != parsed.root[0][1] || root.y_lo != parsed.root[1][0] ||
      root.y_hi != parsed.root[1][1]) {
    Fail("the root was read differently", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const check::ReadResult read = check::ReadCertificate(text);
  if (!read.ok) {
    if (read.error.empty() || read.error_line <= 0) Fail("a refusal must name its line and reason", text);
    return 0;
  }
  const check::TreeResult tree = check::WalkTree(read.certificate);
  if (!tree.ok) {
    if (tree.error.empty() || tree.error_line <= 0) Fail("a refusal must name its line and reason", text);
    return 0;
  }
  ParsedText parsed;
  if (!ParseText(text, &parsed)) Fail("accepted, but not a certificate of version 1, 2 or 3", text);
  CheckRecordsAgree(text, read.certificate, parsed);
  CheckTiling(text, parsed);
  if (tree.leaves.size() + static_cast<size_t>(tree.cuts) != parsed.records.size()) {
    Fail("the walk counted a different number of records", text);
  }
  return 0;
}
