// Runs Map with its console output captured, so tests can inspect it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "flow/flow_map.h"
#include "interval/searching_area.h"

struct MapRun {
  SearchingArea image;
  std::string out;  // standard output of the call
  std::string err;  // standard error of the call
};

inline MapRun RunMap(const SearchingArea& box, int param = 1, int display = 0) {
  Init();
  MapRun run;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  run.image = Map(box, param, display);
  run.out = testing::internal::GetCapturedStdout();
  run.err = testing::internal::GetCapturedStderr();
  return run;
}

inline SearchingArea BoxAround(double a, double w, double r) {
  return SearchingArea(INTERVAL(a - r, a + r), INTERVAL(w - r, w + r));
}
