// The single place that knows how floating-point rounding is done.
//
// Mechanism: the SSE control register (MXCSR) is switched to round-upward by
// a scoped guard, and every bound is computed in that mode. An upper bound is
// the operation itself; a lower bound uses the negation identity
// down(a op b) = -up(-(a op b)), which is exact because negation is exact.
// The guard also clears flush-to-zero / denormals-are-zero and masks all
// floating-point traps, so the bounds are right whatever state the caller left,
// and it restores the caller's state on exit.
//
// Guards nest cheaply: a guard that finds the wanted mode already set does not
// touch the register, so a hot loop may run inside one outer guard while each
// interval operation keeps its own (then nearly free) guard.
//
// The build uses -frounding-math; in addition every operand is passed through
// an empty asm barrier after the mode is set, so the compiler cannot hoist an
// operation above the mode switch or fold it at compile time.
#pragma once

#if !defined(__SSE2__)
#error "the interval layer needs SSE2 double arithmetic (x86-64)"
#endif

#include <xmmintrin.h>

namespace rounding {

enum class Direction : unsigned {
  Nearest = 0x0000u,
  Upward = 0x4000u,
};

template <Direction D>
class RoundingGuard {
 public:
  RoundingGuard() noexcept : saved_(_mm_getcsr()) {
    const unsigned wanted = (saved_ & ~kControlBits) | kTrapMasks | static_cast<unsigned>(D);
    changed_ = (wanted != saved_);
    if (changed_) _mm_setcsr(wanted);
  }
  ~RoundingGuard() {
    if (changed_) _mm_setcsr(saved_);
  }
  RoundingGuard(const RoundingGuard&) = delete;
  RoundingGuard& operator=(const RoundingGuard&) = delete;

 private:
  // Rounding control (bits 13-14), flush-to-zero (15), denormals-are-zero (6),
  // trap masks (7-12). The sticky status flags (0-5) are left alone.
  static constexpr unsigned kRoundingControl = 0x6000u;
  static constexpr unsigned kFlushToZero = 0x8000u;
  static constexpr unsigned kDenormalsAreZero = 0x0040u;
  static constexpr unsigned kTrapMasks = 0x1F80u;
  static constexpr unsigned kControlBits = kRoundingControl | kFlushToZero | kDenormalsAreZero | kTrapMasks;

  unsigned saved_;
  bool changed_;
};

using RoundUpward = RoundingGuard<Direction::Upward>;
using RoundNearest = RoundingGuard<Direction::Nearest>;

// Makes v opaque to the optimiser at this point: it must be materialised in a
// register here, so nothing computed from it can move above this line.
inline void fence(double& v) noexcept { asm volatile("" : "+x"(v)); }

// Directed operations. Precondition: a RoundUpward guard is active.
inline double add_up(double a, double b) noexcept { return a + b; }
inline double add_down(double a, double b) noexcept {
  double na = -a;
  fence(na);
  return -(na - b);
}
inline double sub_up(double a, double b) noexcept { return a - b; }
inline double sub_down(double a, double b) noexcept {
  double nb = b;
  fence(nb);
  return -(nb - a);
}
inline double mul_up(double a, double b) noexcept { return a * b; }
inline double mul_down(double a, double b) noexcept {
  double na = -a;
  fence(na);
  return -(na * b);
}
inline double div_up(double a, double b) noexcept { return a / b; }
inline double div_down(double a, double b) noexcept {
  double na = -a;
  fence(na);
  return -(na / b);
}

}  // namespace rounding
