// A non-rigorous survey of where the ten statements hold in a window of
// parameters: for every point (c, A) of a grid, point trajectories of
// x'' + c x' + sin x = A cos t (classical Runge-Kutta in double precision)
// from dense samples of every statement's Condition set, and the statement's
// own Consequence on a box of radius `margin` around each end state. It proves
// nothing; it calibrates what a rigorous scan of the same window should find.
//
// Output (standard output), one line per parameter point:
//   c A  V11 V12 ... V4
// with V = 1 (holds with margin: every sampled image box of radius margin
// satisfies the Consequence), 0 (fails at the point: some sampled end state
// itself violates it) or m (holds at the points but not with margin).
//
// Usage: point_survey [--damping LO:HI] [--forcing LO:HI] [--grid N] [--margin M] [--samples K]
#include <oneapi/tbb/parallel_for.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/cond_cons.h"
#include "catalogue/figures.h"
#include "flow/solution.h"
#include "proof/statement_groups.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Settings {
  double c_lo = 0.08, c_hi = 0.12, a_lo = 0.96, a_hi = 1.04;
  int grid = 33;          // parameter points per side
  double margin = 1e-3;   // radius of the image boxes
  int samples = 400;      // samples per side of a quadrilateral; the plane grid has samples x samples / 2 points
  int steps = 400;        // Runge-Kutta steps per period
};

struct State {
  double x, v;
};

State Field(double t, const State& s, double c, double a) { return {s.v, -c * s.v - std::sin(s.x) + a * std::cos(t)}; }

// One period from s; the records of the steps (phase, angle, velocity, each
// step's hull widened by the margin) go to Solutions for Consequence 4.
State Period(State s, double c, double a, int steps, double margin) {
  Solutions.clear();
  const double h = kTwoPi / steps;
  for (int k = 0; k < steps; ++k) {
    const double t = k * h;
    const State k1 = Field(t, s, c, a);
    const State k2 = Field(t + h / 2, {s.x + h / 2 * k1.x, s.v + h / 2 * k1.v}, c, a);
    const State k3 = Field(t + h / 2, {s.x + h / 2 * k2.x, s.v + h / 2 * k2.v}, c, a);
    const State k4 = Field(t + h, {s.x + h * k3.x, s.v + h * k3.v}, c, a);
    const State n{s.x + h / 6 * (k1.x + 2 * k2.x + 2 * k3.x + k4.x), s.v + h / 6 * (k1.v + 2 * k2.v + 2 * k3.v + k4.v)};
    const SOLUTION::State tight{INTERVAL(t + h), INTERVAL(n.x), INTERVAL(n.v)};
    const SOLUTION::State hull{INTERVAL(t, t + h),
                               INTERVAL(std::min(s.x, n.x) - margin, std::max(s.x, n.x) + margin),
                               INTERVAL(std::min(s.v, n.v) - margin, std::max(s.v, n.v) + margin)};
    Solutions.emplace_back(INTERVAL(t), INTERVAL(t + h), tight, hull);
    s = n;
  }
  return s;
}

SearchingArea Around(const State& s, double r) { return SearchingArea(INTERVAL(s.x - r, s.x + r), INTERVAL(s.v - r, s.v + r)); }

// Start states: dense samples on every side of the strip's quadrilaterals and
// a grid of the starting box. Which of them a Condition selects, its own
// predicate decides on a tiny box around the sample.
std::vector<State> Samples(int k) {
  std::vector<State> out;
  for (const Parallelogram* q : {&L, &C1, &M, &C2, &R}) {
    const double xs[4] = {Mid(q->Ax), Mid(q->Bx), Mid(q->Cx), Mid(q->Dx)};
    const double ys[4] = {Mid(q->Ay), Mid(q->By), Mid(q->Cy), Mid(q->Dy)};
    for (int side = 0; side < 4; ++side) {
      for (int i = 0; i <= k; ++i) {
        const double s = static_cast<double>(i) / k;
        out.push_back({xs[side] + s * (xs[(side + 1) % 4] - xs[side]), ys[side] + s * (ys[(side + 1) % 4] - ys[side])});
      }
    }
  }
  const int nx = k, nv = k / 2;
  for (int i = 0; i <= nx; ++i)
    for (int j = 0; j <= nv; ++j) out.push_back({6.28 * i / nx, -2.0 + 4.0 * j / nv});
  return out;
}

// '1' with margin, 'm' only at the points, '0' fails at a point.
char Judge(const Statement& st, const std::vector<State>& samples, double c, double a, const Settings& s) {
  bool with_margin = true;
  for (const State& p : samples) {
    if (!st.condition(Around(p, 1e-9))) continue;
    const State end = Period(p, c, a, s.steps, 0.0);
    if (!st.consequence(Around(end, 0.0))) return '0';
    if (with_margin) {
      Period(p, c, a, s.steps, s.margin);
      with_margin = st.consequence(Around(end, s.margin));
    }
  }
  return with_margin ? '1' : 'm';
}

bool Range(const char* text, double* lo, double* hi) { return std::sscanf(text, "%lf:%lf", lo, hi) == 2 && *lo <= *hi; }

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    bool ok = true;
    if (opt == "--damping") ok = Range(argv[i + 1], &s.c_lo, &s.c_hi);
    else if (opt == "--forcing") ok = Range(argv[i + 1], &s.a_lo, &s.a_hi);
    else if (opt == "--grid") ok = (s.grid = std::atoi(argv[i + 1])) >= 2;
    else if (opt == "--margin") ok = (s.margin = std::atof(argv[i + 1])) >= 0;
    else if (opt == "--samples") ok = (s.samples = std::atoi(argv[i + 1])) >= 4;
    else ok = false;
    if (!ok) {
      std::fprintf(stderr, "point_survey: bad option %s %s\n", argv[i], argv[i + 1]);
      return 2;
    }
  }
  const std::vector<State> samples = Samples(s.samples);
  std::vector<Statement> statements;
  for (const StatementGroup& g : StatementGroups())
    for (const Statement& st : g.statements) statements.push_back(st);
  const int n = s.grid;
  std::vector<std::string> verdicts(static_cast<size_t>(n * n));
  tbb::parallel_for(0, n * n, [&](int k) {
    const double c = s.c_lo + (s.c_hi - s.c_lo) * (k / n) / (n - 1);
    const double a = s.a_lo + (s.a_hi - s.a_lo) * (k % n) / (n - 1);
    std::string v;
    for (const Statement& st : statements) v += Judge(st, samples, c, a, s);
    verdicts[static_cast<size_t>(k)] = v;
  });
  std::printf("# c A");
  for (const Statement& st : statements) std::printf(" %s", st.name);
  std::printf("\n");
  for (int k = 0; k < n * n; ++k) {
    const double c = s.c_lo + (s.c_hi - s.c_lo) * (k / n) / (n - 1);
    const double a = s.a_lo + (s.a_hi - s.a_lo) * (k % n) / (n - 1);
    std::printf("%.6f %.6f", c, a);
    for (char v : verdicts[static_cast<size_t>(k)]) std::printf(" %c", v);
    std::printf("\n");
  }
  return 0;
}
