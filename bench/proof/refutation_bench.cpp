// Where refutations hold in a window of parameters, and what they cost: for
// every point of a survey (bench/survey, point_survey's output) the cell of
// the given size around it, and for each statement the survey marks as
// failing there ('0') a refutation looked for on that cell; for each point
// where all ten hold with margin, a refutation of every statement looked for
// as well (none may be found). No proof runs: this is the refutation's own
// cost, what a failing cell pays after its proof fails.
//
// Usage: refutation_bench SURVEY_FILE [CELL_DAMPING CELL_FORCING]
//   (default cell 0.000625 x 0.00125: the default window's cells at 1/64)
// Output: one line per statement with tries, refuted, median and maximum
// seconds per try; the share of failing points with some statement refuted;
// then the points where all ten hold and anything refuted there.
#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "bench/proof/survey_points.h"
#include "flow/flow_map.h"
#include "proof/refutation.h"

namespace {

const char* const kNames[] = {"Cond11", "Cond12", "Cond13", "Cond21", "Cond22",
                              "Cond23", "Cond31", "Cond32", "Cond33", "Cond4"};

using Point = SurveyPoint;

struct Try {
  const Point* point;
  int statement;
  bool all_hold;  // at a point where all ten hold with margin
  bool found;
  double seconds;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: refutation_bench SURVEY_FILE [CELL_DAMPING CELL_FORCING]\n");
    return 2;
  }
  const double dc = argc == 4 ? std::atof(argv[2]) : 0.000625, da = argc == 4 ? std::atof(argv[3]) : 0.00125;
  const std::vector<Point> points = ReadSurvey(argv[1]);
  std::vector<std::pair<const Point*, int>> work;
  for (const Point& p : points) {
    const bool all_hold = p.verdicts == std::string(10, '1');
    for (int s = 0; s < 10; ++s) {
      if (all_hold || p.verdicts[static_cast<size_t>(s)] == '0') work.push_back({&p, s});
    }
  }
  std::vector<Try> tries(work.size());
  tbb::parallel_for(0, static_cast<int>(work.size()), [&](int k) {
    Init();
    const Point& p = *work[static_cast<size_t>(k)].first;
    const int s = work[static_cast<size_t>(k)].second;
    // The cell around the point, clipped to nothing: its lower corner is the point.
    const PendulumParameters box{INTERVAL(p.c - dc / 2, p.c + dc / 2), INTERVAL(p.a - da / 2, p.a + da / 2)};
    const auto start = std::chrono::steady_clock::now();
    const bool found = RefuteStatement(kNames[s], box, nullptr).found;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    tries[static_cast<size_t>(k)] = Try{&p, s, p.verdicts == std::string(10, '1'), found, seconds};
  });
  std::printf("cell %g x %g, %zu survey points\n", dc, da, points.size());
  std::printf("statement  failing points  refuted  median s  max s\n");
  for (int s = 0; s < 10; ++s) {
    int n = 0, found = 0;
    std::vector<double> times;
    for (const Try& t : tries) {
      if (t.statement != s || t.all_hold) continue;
      ++n;
      found += t.found;
      times.push_back(t.seconds);
    }
    if (n == 0) continue;
    std::printf("%-9s  %14d  %7d  %8.4f  %5.3f\n", kNames[s], n, found, Median(times),
                *std::max_element(times.begin(), times.end()));
  }
  // Points where some statement fails, and those where one of them was refuted.
  std::map<const Point*, bool> failing;
  for (const Try& t : tries) {
    if (!t.all_hold) failing[t.point] = failing[t.point] || t.found;
  }
  int refuted_points = 0;
  for (const auto& [point, found] : failing) {
    refuted_points += found;
    if (!found) std::fprintf(stderr, "not refuted: c %.6f A %.6f %s\n", point->c, point->a, point->verdicts.c_str());
  }
  std::printf("points where some statement fails: %zu, in a refuted cell: %d (%.1f %%)\n", failing.size(),
              refuted_points, failing.empty() ? 0.0 : 100.0 * refuted_points / failing.size());
  int all_hold_tries = 0, wrongly = 0;
  std::vector<double> times;
  for (const Try& t : tries) {
    if (!t.all_hold) continue;
    ++all_hold_tries;
    wrongly += t.found;
    times.push_back(t.seconds);
  }
  std::printf("points where all ten hold with margin: %d tries, %d refuted, median %.4f s\n", all_hold_tries, wrongly,
              Median(times));
  return wrongly == 0 ? 0 : 1;
}
