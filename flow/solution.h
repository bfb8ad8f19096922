// Step records of the latest integration: one SOLUTION per accepted step, in
// step order, kept in the (per-thread) list Solutions.
#pragma once

#include <array>
#include <vector>

#include "interval/interval_vector.h"

class SOLUTION {
 public:
  static constexpr int kDim = 3;
  using State = std::array<INTERVAL, kDim>;

  SOLUTION(INTERVAL tprev, INTERVAL tcur, const State& tight, const State& init)
      : tprev_(tprev), tcur_(tcur), tight_(tight), init_(init) {}

  INTERVAL GetTprev() const { return tprev_; }
  INTERVAL GetTcur() const { return tcur_; }
  // Enclosure of the state at the end of the step.
  INTERVAL_VECTOR GetTightEncl() const { return ToVector(tight_); }
  // A priori enclosure of the state over the whole step.
  INTERVAL_VECTOR GetInitEncl() const { return ToVector(init_); }
  // The same, without building a vector (component i from 1).
  const INTERVAL& TightEncl(int i) const { return tight_[i - 1]; }
  const INTERVAL& InitEncl(int i) const { return init_[i - 1]; }

 private:
  static INTERVAL_VECTOR ToVector(const State& s) {
    INTERVAL_VECTOR v(kDim);
    for (int i = 1; i <= kDim; ++i) v(i) = s[i - 1];
    return v;
  }

  INTERVAL tprev_, tcur_;
  State tight_, init_;
};

// The records of the calling thread's latest integration. Map empties it
// before it integrates; the Consequence of statement 4 reads it and empties it.
extern thread_local std::vector<SOLUTION> Solutions;
