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
// Guards nest cheaply: each thread records the direction set by its innermost
// switching guard, and a guard that finds its own direction recorded touches
// no register at all (reading MXCSR alone costs about as much as an interval
// addition). A hot loop may therefore run inside one outer guard while each
// interval operation keeps its own, then nearly free, guard. Outside every
// guard nothing is recorded, so the first guard always reads the register and
// copes with whatever mode the caller set. The one rule this adds: while a
// guard is alive, the rounding mode is changed only by other guards (the
// project's code never calls fesetround or writes MXCSR anywhere else).
//
// The build uses -frounding-math; in addition every operand is passed through
// an empty asm barrier after the mode is set, and every result before it is
// restored, so the compiler can neither move an operation across the mode
// switch nor fold it at compile time.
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

namespace detail {

// Rounding control (bits 13-14), flush-to-zero (15), denormals-are-zero (6),
// trap masks (7-12). The sticky status flags (0-5) are left alone.
constexpr unsigned kRoundingControl = 0x6000u;
constexpr unsigned kFlushToZero = 0x8000u;
constexpr unsigned kDenormalsAreZero = 0x0040u;
constexpr unsigned kTrapMasks = 0x1F80u;
constexpr unsigned kControlBits = kRoundingControl | kFlushToZero | kDenormalsAreZero | kTrapMasks;

// Direction bits of the innermost guard that set the register, or kNone
// outside every guard. Never equal to a Direction value when unknown.
constexpr unsigned kNone = 0xFFFFFFFFu;
inline thread_local unsigned active_direction = kNone;

constexpr unsigned ControlWord(unsigned csr, Direction d) {
  return (csr & ~kControlBits) | kTrapMasks | static_cast<unsigned>(d);
}

}  // namespace detail

template <Direction D>
class RoundingGuard {
 public:
  RoundingGuard() noexcept : previous_(detail::active_direction) {
    if (previous_ == static_cast<unsigned>(D)) {
      // An enclosing guard set exactly this state and is still alive.
      return;
    }
    saved_ = _mm_getcsr();
    const unsigned wanted = detail::ControlWord(saved_, D);
    write_back_ = (wanted != saved_);
    if (write_back_) _mm_setcsr(wanted);
    detail::active_direction = static_cast<unsigned>(D);
  }
  ~RoundingGuard() {
    if (previous_ == static_cast<unsigned>(D)) return;
    if (write_back_) _mm_setcsr(saved_);
    detail::active_direction = previous_;
  }
  RoundingGuard(const RoundingGuard&) = delete;
  RoundingGuard& operator=(const RoundingGuard&) = delete;

 private:
  unsigned previous_;
  unsigned saved_ = 0;
  bool write_back_ = false;
};

using RoundUpward = RoundingGuard<Direction::Upward>;
using RoundNearest = RoundingGuard<Direction::Nearest>;

// Makes v opaque to the optimiser at this point: it must be materialised in a
// register here, so nothing computed from it can move above this line, and
// nothing it was computed from can move below it.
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
