// INTERVAL_VECTOR: an owned, 1-based array of INTERVALs with value semantics.
#pragma once

#include <iosfwd>

#include "interval/interval.h"

class INTERVAL_VECTOR {
 public:
  INTERVAL_VECTOR() noexcept = default;
  // A vector of n elements; the elements start as [0, 0].
  explicit INTERVAL_VECTOR(int n);
  INTERVAL_VECTOR(const INTERVAL_VECTOR& other);
  INTERVAL_VECTOR(INTERVAL_VECTOR&& other) noexcept;
  // Assigning into an empty vector gives it the source's dimension; assigning
  // between non-empty vectors of different dimension ends the run.
  INTERVAL_VECTOR& operator=(const INTERVAL_VECTOR& other);
  INTERVAL_VECTOR& operator=(INTERVAL_VECTOR&& other);
  ~INTERVAL_VECTOR();

  INTERVAL& operator()(int i) { return theElements[i - 1]; }
  const INTERVAL& operator()(int i) const { return theElements[i - 1]; }

  int nElements = 0;

 private:
  INTERVAL* theElements = nullptr;
};

inline int Dimension(const INTERVAL_VECTOR& v) { return v.nElements; }

// "(" then each element as "[inf,sup]", separated by " ; ", then ")".
std::ostream& operator<<(std::ostream& os, const INTERVAL_VECTOR& v);
