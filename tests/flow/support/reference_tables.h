// The reference tables of shared/reference, read with exact decimal
// conversion: every value is kept as a high-precision number and as the
// tightest interval of doubles that holds it.
#pragma once

#include <string>
#include <vector>

#include "tests/flow/support/mp_real.h"

struct PeriodMapPoint {
  int idx;
  double a, w;       // start state (the doubles given exactly in the table)
  Real x_end, v_end;  // end state after one period
};

// Rows of period_map_points.tsv.
std::vector<PeriodMapPoint> ReadPeriodMapPoints();

struct TaylorCoefficientRow {
  double y1, y2, y3;  // start state: the doubles nearest the decimals
  int order;
  Real coef[3];
};

// Rows of taylor_coefficients.tsv.
std::vector<TaylorCoefficientRow> ReadTaylorCoefficients();
