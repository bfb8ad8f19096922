// The parameter box of the equation x'' + c x' + sin x = A cos t: the
// damping c and the forcing amplitude A, each an interval of doubles.
#pragma once

namespace check {

struct Bounds {
  double lo, hi;
};

struct ParameterBox {
  Bounds damping{0, 0}, forcing{0, 0};
};

inline bool SameParameters(const ParameterBox& a, const ParameterBox& b) {
  return a.damping.lo == b.damping.lo && a.damping.hi == b.damping.hi && a.forcing.lo == b.forcing.lo &&
         a.forcing.hi == b.forcing.hi;
}

// c = 1/10 and A = 1 as their tightest enclosures by doubles: the two
// doubles around 1/10 (0x1.9999999999999p-4 and 0x1.999999999999ap-4) and 1.
// Version 1 certificates are proofs for these.
inline ParameterBox DefaultParameters() {
  return ParameterBox{Bounds{0x1.9999999999999p-4, 0x1.999999999999ap-4}, Bounds{1.0, 1.0}};
}

}  // namespace check
