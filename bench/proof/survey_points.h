// The points of a survey file (bench/survey/): "c A" and one verdict
// character per statement, in the order Cond11 ... Cond4; '#' lines are
// comments. Lines without ten verdicts are skipped.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct SurveyPoint {
  double c, a;
  std::string verdicts;  // one character per statement
};

inline std::vector<SurveyPoint> ReadSurvey(const char* path) {
  std::ifstream in(path);
  std::vector<SurveyPoint> points;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    SurveyPoint p;
    fields >> p.c >> p.a;
    for (std::string v; fields >> v;) p.verdicts += v;
    if (p.verdicts.size() == 10) points.push_back(p);
  }
  return points;
}
