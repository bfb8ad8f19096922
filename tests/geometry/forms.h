// Runs a predicate in its three argument forms and checks that they agree.
#pragma once

#include <gtest/gtest.h>

#include "interval/interval.h"
#include "interval/interval_vector.h"
#include "interval/searching_area.h"

// pred is called as pred(X, Y), pred(vector) and pred(box). The vector has a
// third component, which every form must ignore. Returns the two-interval answer.
template <class Pred>
bool InAllForms(Pred pred, INTERVAL X, INTERVAL Y) {
  INTERVAL_VECTOR v(3);
  v(1) = X;
  v(2) = Y;
  v(3) = INTERVAL(-1e300, 1e300);
  const SearchingArea s(X, Y);
  const bool pair = pred(X, Y);
  EXPECT_EQ(pred(v), pair) << "vector form";
  EXPECT_EQ(pred(s), pair) << "box form";
  return pair;
}

