#pragma once
// Owned arrays of Arb balls: one allocation when built, none while in use.
#include <arb.h>

namespace check::flow {

// The state (angle, velocity) has two components everywhere in this folder.
constexpr int kDim = 2;

class BallArray {
 public:
  explicit BallArray(slong n) : n_(n), p_(_arb_vec_init(n)) {}
  ~BallArray() { _arb_vec_clear(p_, n_); }
  BallArray(const BallArray&) = delete;
  BallArray& operator=(const BallArray&) = delete;

  arb_ptr operator[](slong i) { return p_ + i; }
  arb_srcptr operator[](slong i) const { return p_ + i; }
  arb_ptr data() { return p_; }
  arb_srcptr data() const { return p_; }
  slong size() const { return n_; }

 private:
  slong n_;
  arb_ptr p_;
};

// A state vector and a 2x2 matrix (row-major) of balls.
struct Vec2 {
  BallArray e{kDim};
  arb_ptr operator[](int i) { return e[i]; }
  arb_srcptr operator[](int i) const { return e[i]; }
};

struct Mat2 {
  BallArray e{kDim * kDim};
  arb_ptr operator()(int i, int j) { return e[kDim * i + j]; }
  arb_srcptr operator()(int i, int j) const { return e[kDim * i + j]; }
};

inline void Assign(Vec2& to, const Vec2& from) {
  for (int i = 0; i < kDim; ++i) arb_set(to[i], from[i]);
}
inline void Assign(Mat2& to, const Mat2& from) {
  for (int i = 0; i < kDim * kDim; ++i) arb_set(to.e[i], from.e[i]);
}

}  // namespace check::flow
