// Reads a certificate back for the tests: checks its grammar and rebuilds the
// boxes of its bisection tree in the order they were examined.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "interval/searching_area.h"

struct CertificateNode {
  SearchingArea box;
  std::string kind;  // "cut", "condition" or "consequence"
  int cut_component = 0;
  double cut_value = 0.0;
  std::size_t stack_after = 0;  // boxes on the prover's stack once this one is handled
};

struct ReadCertificate {
  std::string error;  // empty when the text is a well-formed certificate
  std::string statement;
  std::vector<CertificateNode> nodes;  // pre-order: a box, its upper subtree, its lower subtree
};

// A double in printf("%a") form, exactly as written; false on anything else.
inline bool ParseHex(const std::string& text, double& value) {
  if (text.find("0x") == std::string::npos) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && !text.empty();
}

inline ReadCertificate ParseCertificate(const std::string& text) {
  ReadCertificate out;
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) return {"last line without a line end", "", {}};
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() < 4 || lines[0] != "pendulum-certificate 1") return {"bad header", "", {}};
  if (lines[1].rfind("statement ", 0) != 0) return {"no statement line", "", {}};
  out.statement = lines[1].substr(10);
  std::istringstream root(lines[2]);
  std::string word, a, b, c, d, rest;
  double bounds[4];
  root >> word >> a >> b >> c >> d;
  if (word != "root" || !ParseHex(a, bounds[0]) || !ParseHex(b, bounds[1]) || !ParseHex(c, bounds[2]) ||
      !ParseHex(d, bounds[3]) || lines[2] != "root " + a + " " + b + " " + c + " " + d) {
    return {"bad root line: " + lines[2], "", {}};
  }
  std::vector<SearchingArea> stack = {SearchingArea(INTERVAL(bounds[0], bounds[1]), INTERVAL(bounds[2], bounds[3]))};
  std::size_t i = 3;
  for (; i + 1 < lines.size(); ++i) {
    if (stack.empty()) return {"records after the tree is complete", "", {}};
    CertificateNode node;
    node.box = stack.back();
    stack.pop_back();
    const std::string& line = lines[i];
    if (line == "leaf condition" || line == "leaf consequence") {
      node.kind = line.substr(5);
    } else if (line.rfind("cut ", 0) == 0 && line.size() > 6 && (line[4] == '1' || line[4] == '2') &&
               line[5] == ' ' && ParseHex(line.substr(6), node.cut_value)) {
      node.kind = "cut";
      node.cut_component = line[4] - '0';
      const INTERVAL side = node.box(node.cut_component);
      if (!(side.inf < node.cut_value && node.cut_value < side.sup)) return {"cut outside its box: " + line, "", {}};
      SearchingArea lower = node.box, upper = node.box;
      lower(node.cut_component) = INTERVAL(side.inf, node.cut_value);
      upper(node.cut_component) = INTERVAL(node.cut_value, side.sup);
      stack.push_back(lower);
      stack.push_back(upper);  // examined next
    } else {
      return {"bad record: " + line, "", {}};
    }
    node.stack_after = stack.size();
    out.nodes.push_back(node);
  }
  if (!stack.empty()) return {"tree incomplete", "", {}};
  if (i + 1 != lines.size() || lines[i] != "end " + std::to_string(out.nodes.size())) {
    return {"bad end line", "", {}};
  }
  return out;
}
