#include "proof/witness_search.h"

#include <algorithm>
#include <cmath>

#include "catalogue/figures.h"
#include "flow/solution.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kSteps = 400;             // Runge-Kutta steps per period
constexpr int kSamplesPerSide = 200;    // start states on every side of the five quadrilaterals
constexpr int kGridX = 126, kGridV = 80;  // start states on a grid of the starting box
// The depth of an end state is found by bisection between 0 and kMaxDepth,
// in kDepthSteps halvings.
constexpr double kMaxDepth = 2.0;
constexpr int kDepthSteps = 12;

struct State {
  double x, v;
};

State Field(double t, const State& s, double c, double a) { return {s.v, -c * s.v - std::sin(s.x) + a * std::cos(t)}; }

// The states at the kSteps + 1 times of one period from s.
std::vector<State> Trajectory(State s, double c, double a) {
  std::vector<State> path;
  path.reserve(kSteps + 1);
  path.push_back(s);
  const double h = kTwoPi / kSteps;
  for (int k = 0; k < kSteps; ++k) {
    const double t = k * h;
    const State k1 = Field(t, s, c, a);
    const State k2 = Field(t + h / 2, {s.x + h / 2 * k1.x, s.v + h / 2 * k1.v}, c, a);
    const State k3 = Field(t + h / 2, {s.x + h / 2 * k2.x, s.v + h / 2 * k2.v}, c, a);
    const State k4 = Field(t + h, {s.x + h * k3.x, s.v + h * k3.v}, c, a);
    s = {s.x + h / 6 * (k1.x + 2 * k2.x + 2 * k3.x + k4.x), s.v + h / 6 * (k1.v + 2 * k2.v + 2 * k3.v + k4.v)};
    path.push_back(s);
  }
  return path;
}

// Step records for Consequence 4's violation test: each step's hull of its
// two states, widened by r (a record still forbidden when widened stands for
// a trajectory deep in the forbidden set).
void FillRecords(const std::vector<State>& path, double r) {
  Solutions.clear();
  const double h = kTwoPi / kSteps;
  for (std::size_t k = 0; k + 1 < path.size(); ++k) {
    const State& p = path[k];
    const State& n = path[k + 1];
    const double t = static_cast<double>(k) * h;
    const SOLUTION::State tight{INTERVAL(t + h), INTERVAL(n.x), INTERVAL(n.v)};
    const SOLUTION::State hull{INTERVAL(t, t + h), INTERVAL(std::min(p.x, n.x) - r, std::max(p.x, n.x) + r),
                               INTERVAL(std::min(p.v, n.v) - r, std::max(p.v, n.v) + r)};
    Solutions.emplace_back(INTERVAL(t), INTERVAL(t + h), tight, hull);
  }
}

SearchingArea Around(const State& s, double r) {
  return SearchingArea(INTERVAL(s.x - r, s.x + r), INTERVAL(s.v - r, s.v + r));
}

bool ViolatedWithin(const RefutationForms& forms, const std::vector<State>& path, double r) {
  if (forms.reads_steps) FillRecords(path, r);
  return forms.sure_violation(Around(path.back(), r));
}

// About the largest radius of a box around the end state (and of the step
// records) that surely violates (the test is monotone: a smaller box is
// inside a larger one); negative when the end state itself does not.
double Depth(const RefutationForms& forms, const std::vector<State>& path) {
  if (!ViolatedWithin(forms, path, 0.0)) return -1.0;
  double lo = 0.0, hi = kMaxDepth;
  for (int i = 0; i < kDepthSteps; ++i) {
    const double r = 0.5 * (lo + hi);
    (ViolatedWithin(forms, path, r) ? lo : hi) = r;
  }
  return lo;
}

// Start states: the sides of the strip's quadrilaterals (away from their
// corners) and a grid of the starting box.
std::vector<State> StartStates() {
  std::vector<State> out;
  for (const Parallelogram* q : {&L, &C1, &M, &C2, &R}) {
    const double xs[4] = {Mid(q->Ax), Mid(q->Bx), Mid(q->Cx), Mid(q->Dx)};
    const double ys[4] = {Mid(q->Ay), Mid(q->By), Mid(q->Cy), Mid(q->Dy)};
    for (int side = 0; side < 4; ++side) {
      for (int i = 0; i < kSamplesPerSide; ++i) {
        const double s = (i + 0.5) / kSamplesPerSide;
        out.push_back({xs[side] + s * (xs[(side + 1) % 4] - xs[side]), ys[side] + s * (ys[(side + 1) % 4] - ys[side])});
      }
    }
  }
  for (int i = 0; i <= kGridX; ++i)
    for (int j = 0; j <= kGridV; ++j) out.push_back({6.28 * i / kGridX, -2.0 + 4.0 * j / kGridV});
  return out;
}

// The state s and its nearest points on the sides of the strip's
// quadrilaterals within `reach` of it (away from the corners), so that a state
// near a side that a Condition names becomes a start state on that side.
std::vector<State> NearSides(const State& s, double reach) {
  std::vector<State> out{s};
  for (const Parallelogram* q : {&L, &C1, &M, &C2, &R}) {
    const double xs[4] = {Mid(q->Ax), Mid(q->Bx), Mid(q->Cx), Mid(q->Dx)};
    const double ys[4] = {Mid(q->Ay), Mid(q->By), Mid(q->Cy), Mid(q->Dy)};
    for (int side = 0; side < 4; ++side) {
      const double ex = xs[side], ey = ys[side];
      const double dx = xs[(side + 1) % 4] - ex, dy = ys[(side + 1) % 4] - ey;
      const double t = std::clamp(((s.x - ex) * dx + (s.v - ey) * dy) / (dx * dx + dy * dy), 0.001, 0.999);
      const State p{ex + t * dx, ey + t * dy};
      if (std::hypot(p.x - s.x, p.v - s.v) <= reach) out.push_back(p);
    }
  }
  return out;
}

}  // namespace

SearchingArea WitnessBox(double angle, double velocity) { return Around(State{angle, velocity}, kWitnessRadius); }

std::vector<WitnessCandidate> WitnessCandidates(const RefutationForms& forms, double damping, double forcing,
                                                int count, const SearchingArea* hint) {
  std::vector<WitnessCandidate> found;
  if (forms.sure_violation == nullptr) return found;
  std::vector<State> starts = StartStates();
  if (hint != nullptr && Dimension(*hint) >= 2) {
    for (const State& s : NearSides({Mid((*hint)(1)), Mid((*hint)(2))}, 1e-3)) starts.push_back(s);
  }
  for (const State& s : starts) {
    if (!forms.sure_condition(WitnessBox(s.x, s.v))) continue;
    const double depth = Depth(forms, Trajectory(s, damping, forcing));
    if (depth >= 0.0) found.push_back({s.x, s.v, depth});
  }
  Solutions.clear();
  std::stable_sort(found.begin(), found.end(),
                   [](const WitnessCandidate& a, const WitnessCandidate& b) { return a.depth > b.depth; });
  // A side shared by two quadrilaterals is sampled twice: keep each state once.
  found.erase(std::unique(found.begin(), found.end(),
                          [](const WitnessCandidate& a, const WitnessCandidate& b) {
                            return a.angle == b.angle && a.velocity == b.velocity;
                          }),
              found.end());
  if (found.size() > static_cast<std::size_t>(count)) found.resize(static_cast<std::size_t>(count));
  return found;
}
