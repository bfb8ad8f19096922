// Exact text of doubles and intervals for failure messages.
#pragma once

#include <cstdio>
#include <string>

#include "interval/interval.h"

inline std::string Hex(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}

inline std::string Hex(const INTERVAL& x) { return "[" + Hex(x.inf) + ", " + Hex(x.sup) + "]"; }
