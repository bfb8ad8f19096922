// What a refutation adds to a failing cell: for every k-th survey point where
// some statement fails (bench/survey's point_survey output), the cell around
// it proved as a scan proves it (all ten, stopping at the first failure,
// result files into a scratch folder), once without and once with refutation,
// interleaved; the wall times' medians and the median of the per-cell ratios.
//
// Usage: refutation_cost_bench SURVEY_FILE [EVERY [CELL_DAMPING CELL_FORCING [JOBS]]]
//   (defaults: every 10th failing point, cells 0.000625 x 0.00125, 1 job)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/proof/survey_points.h"
#include "proof/cell_proof.h"

namespace {

// The survey's points where some statement fails.
std::vector<SurveyPoint> FailingPoints(const char* path) {
  std::vector<SurveyPoint> points = ReadSurvey(path);
  points.erase(std::remove_if(points.begin(), points.end(),
                              [](const SurveyPoint& p) { return p.verdicts.find('0') == std::string::npos; }),
               points.end());
  return points;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

double Seconds(CellRequest request, bool refute, bool* refuted) {
  request.refute = refute;
  const auto start = std::chrono::steady_clock::now();
  const CellOutcome cell = ProveCell(request);
  *refuted = !cell.refuted.empty();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: refutation_cost_bench SURVEY_FILE [EVERY [CELL_DAMPING CELL_FORCING [JOBS]]]\n");
    return 2;
  }
  const int every = argc > 2 ? std::atoi(argv[2]) : 10;
  const double dc = argc > 4 ? std::atof(argv[3]) : 0.000625, da = argc > 4 ? std::atof(argv[4]) : 0.00125;
  const int jobs = argc > 5 ? std::atoi(argv[5]) : 1;
  const std::string dir = (std::filesystem::temp_directory_path() / "refutation-cost-bench").string();
  std::filesystem::create_directories(dir);
  const std::vector<SurveyPoint> points = FailingPoints(argv[1]);
  std::vector<double> without, with, ratio;
  int refuted = 0;
  for (size_t i = 0; i < points.size(); i += static_cast<size_t>(every)) {
    CellRequest request;
    request.parameters = {INTERVAL(points[i].c - dc / 2, points[i].c + dc / 2),
                          INTERVAL(points[i].a - da / 2, points[i].a + da / 2)};
    request.result_dir = dir;
    request.jobs = jobs;
    bool found = false, ignored = false;
    const double plain = Seconds(request, false, &ignored);
    const double full = Seconds(request, true, &found);
    without.push_back(plain);
    with.push_back(full);
    ratio.push_back(full / plain);
    refuted += found;
  }
  std::filesystem::remove_all(dir);
  std::printf("%zu failing cells (%g x %g, %d job%s), %d refuted\n", with.size(), dc, da, jobs, jobs == 1 ? "" : "s",
              refuted);
  std::printf("median wall s without refutation %.3f, with %.3f; median ratio %.2f, largest %.2f\n", Median(without),
              Median(with), Median(ratio), *std::max_element(ratio.begin(), ratio.end()));
  return 0;
}
