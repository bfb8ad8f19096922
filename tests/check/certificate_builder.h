// Test helpers: certificates built by bisecting the starting box, and
// stand-in period maps whose images behave like a real enclosure (they widen
// with the box) without integrating anything.
#pragma once

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "check/certificate.h"
#include "check/conditions.h"
#include "check/figures.h"
#include "check/flow_image.h"

namespace check_test {

using check::Bounds;
using check::Claim;
using check::DoubleBox;
using check::MapImage;

inline std::string Hex(double v) { return check::HexOf(v); }

// Decides what a box of the bisection becomes: a leaf with a claim, or (no
// value) cut at the midpoint of its wider side.
using LeafRule = std::function<std::optional<Claim>(const DoubleBox& box, int depth)>;

struct Built {
  std::string text;
  int records = 0;
};

inline void Grow(const DoubleBox& box, int depth, const LeafRule& rule, std::ostringstream& out, int* records) {
  ++*records;
  if (const std::optional<Claim> claim = rule(box, depth)) {
    out << (*claim == Claim::Condition ? "leaf condition\n" : "leaf consequence\n");
    return;
  }
  const bool angle = box.x_hi - box.x_lo >= box.y_hi - box.y_lo;
  const double lo = angle ? box.x_lo : box.y_lo;
  const double hi = angle ? box.x_hi : box.y_hi;
  const double mid = lo + (hi - lo) / 2;
  out << "cut " << (angle ? 1 : 2) << " " << Hex(mid) << "\n";
  DoubleBox lower = box, upper = box;
  (angle ? lower.x_hi : lower.y_hi) = mid;
  (angle ? upper.x_lo : upper.y_lo) = mid;
  Grow(upper, depth + 1, rule, out, records);
  Grow(lower, depth + 1, rule, out, records);
}

inline std::string Header(const std::string& statement) {
  const DoubleBox r = check::StartingBox();
  return "pendulum-certificate 1\nstatement " + statement + "\nroot " + Hex(r.x_lo) + " " + Hex(r.x_hi) + " " +
         Hex(r.y_lo) + " " + Hex(r.y_hi) + "\n";
}

inline Built BuildCertificate(const std::string& statement, const LeafRule& rule) {
  std::ostringstream body;
  Built b;
  Grow(check::StartingBox(), 0, rule, body, &b.records);
  b.text = Header(statement) + body.str() + "end " + std::to_string(b.records) + "\n";
  return b;
}

// Version 2: boxes of four components (angle, velocity, damping, forcing).
struct Box4 {
  DoubleBox state;
  check::ParameterBox parameters;
};

// What a box becomes: a leaf with a claim, or else cut at the midpoint of
// component dim (1 angle, 2 velocity, 3 damping, 4 forcing).
struct Decision {
  std::optional<Claim> claim;
  int dim = 0;
  bool mapped = false;  // version 3: the " mapped" hint (not on a "leaf condition")
  bool affine = false;  // version 3: a Consequence claim written "leaf affine"
};
using LeafRule4 = std::function<Decision(const Box4& box, int depth)>;

inline double& Bound4(Box4& b, int dim, bool upper) {
  switch (dim) {
    case 1: return upper ? b.state.x_hi : b.state.x_lo;
    case 2: return upper ? b.state.y_hi : b.state.y_lo;
    case 3: return upper ? b.parameters.damping.hi : b.parameters.damping.lo;
    default: return upper ? b.parameters.forcing.hi : b.parameters.forcing.lo;
  }
}

inline void Grow4(const Box4& box, int depth, const LeafRule4& rule, std::ostringstream& out, int* records) {
  ++*records;
  const Decision d = rule(box, depth);
  const char* mapped = d.mapped ? " mapped" : "";
  if (d.claim) {
    if (*d.claim == Claim::Condition) {
      out << "leaf condition\n";
    } else {
      out << (d.affine ? "leaf affine" : "leaf consequence") << mapped << "\n";
    }
    return;
  }
  Box4 lower = box, upper = box;
  const double lo = Bound4(lower, d.dim, false), hi = Bound4(lower, d.dim, true);
  const double mid = lo + (hi - lo) / 2;
  out << "cut " << d.dim << " " << Hex(mid) << mapped << "\n";
  Bound4(lower, d.dim, true) = mid;
  Bound4(upper, d.dim, false) = mid;
  Grow4(upper, depth + 1, rule, out, records);
  Grow4(lower, depth + 1, rule, out, records);
}

inline std::string Header2(const std::string& statement, const check::ParameterBox& p) {
  const DoubleBox r = check::StartingBox();
  return "pendulum-certificate 2\nstatement " + statement + "\nparameters " + Hex(p.damping.lo) + " " +
         Hex(p.damping.hi) + " " + Hex(p.forcing.lo) + " " + Hex(p.forcing.hi) + "\nroot " + Hex(r.x_lo) + " " +
         Hex(r.x_hi) + " " + Hex(r.y_lo) + " " + Hex(r.y_hi) + "\n";
}

inline Built BuildCertificate2(const std::string& statement, const check::ParameterBox& p, const LeafRule4& rule) {
  std::ostringstream body;
  Built b;
  Grow4(Box4{check::StartingBox(), p}, 0, rule, body, &b.records);
  b.text = Header2(statement, p) + body.str() + "end " + std::to_string(b.records) + "\n";
  return b;
}

// Version 3: the program line after the version line, then as version 2.
inline std::string Header3(const std::string& statement, const check::ParameterBox& p,
                           const std::string& program = "pendulum_proof test-builder") {
  std::string text = Header2(statement, p);
  text.replace(0, std::string("pendulum-certificate 2\n").size(), "pendulum-certificate 3\nprogram " + program + "\n");
  return text;
}

inline Built BuildCertificate3(const std::string& statement, const check::ParameterBox& p, const LeafRule4& rule) {
  std::ostringstream body;
  Built b;
  Grow4(Box4{check::StartingBox(), p}, 0, rule, body, &b.records);
  b.text = Header3(statement, p) + body.str() + "end " + std::to_string(b.records) + "\n";
  return b;
}

// A certificate in the prover's manner: a box the Condition misses is a
// "leaf condition"; one on which it may hold is cut until `depth`, then
// claimed "leaf consequence".
inline Built ProverLikeCertificate(check::Statement s, int depth) {
  return BuildCertificate(check::NameOf(s), [s, depth](const DoubleBox& box, int d) -> std::optional<Claim> {
    if (!check::ConditionMayHold(s, check::ExactBoxOf(box.x_lo, box.x_hi, box.y_lo, box.y_hi))) {
      return Claim::Condition;
    }
    if (d >= depth) return Claim::Consequence;
    return std::nullopt;
  });
}

// An image centred at (cx, cy) whose half-width grows with the box: 0.05 plus
// half the wider side. Like a real enclosure, it is tight only on small boxes.
inline check::PeriodMapFunction WideningMap(double cx, double cy) {
  return [cx, cy](Bounds a, Bounds v, const check::ParameterBox&, bool) {
    const double r = 0.05 + 0.5 * std::fmax(a.hi - a.lo, v.hi - v.lo);
    MapImage m;
    m.ok = true;
    m.angle = Bounds{cx - r, cx + r};
    m.velocity = Bounds{cy - r, cy + r};
    return m;
  };
}

// Always the same image, with the given trajectory pieces.
inline check::PeriodMapFunction FixedMap(Bounds angle, Bounds velocity,
                                         std::vector<check::TrajectoryPiece> steps = {}) {
  return [=](Bounds, Bounds, const check::ParameterBox&, bool) {
    MapImage m;
    m.ok = true;
    m.angle = angle;
    m.velocity = velocity;
    m.steps = steps;
    return m;
  };
}

inline check::PeriodMapFunction FailingMap() {
  return [](Bounds, Bounds, const check::ParameterBox&, bool) {
    MapImage m;
    m.why = "stand-in map refuses";
    return m;
  };
}

// Lines of a text without their line ends, and back.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

inline std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

}  // namespace check_test
