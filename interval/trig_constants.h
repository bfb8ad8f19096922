// Constants of the fast sine/cosine: the pieces of pi/2 for argument
// reduction and enclosures of the Taylor coefficients. Every value here is
// checked against a 256-bit computation in tests/interval.
#pragma once

namespace trig {

// pi/2 = kHalfPi1 + kHalfPi2 + tail, tail in [kHalfPiTailLo, kHalfPiTailHi].
// kHalfPi1 and kHalfPi2 have at most 33 significant bits, so n * kHalfPi1 and
// n * kHalfPi2 are exact for every integer |n| < 2^20.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPiTailLo = 0x1.3198a2e037073p-69;
constexpr double kHalfPiTailHi = 0x1.3198a2e037074p-69;

// Only used to choose the quadrant; its error cannot affect a bound.
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

// Arguments with |x| <= kFastLimit are reduced with the pieces above: the
// quadrant index then satisfies |n| <= 2^20 * 2/pi + 1 < 2^20, which keeps the
// products with the two leading pieces exact. The tail is known to within
// 2^-121, so n times its uncertainty stays below 2^-101: the reduced argument
// keeps its relative accuracy unless it is itself that small, and no double of
// this range comes that close to a multiple of pi/2 (over all doubles the
// closest approach is about 2^-61). That is a matter of tightness only; the
// enclosure is valid for any argument. Larger arguments go to MPFR, whose
// reduction is exact at any magnitude.
constexpr double kFastLimit = 0x1p+20;

// The polynomial bounds hold for reduced arguments |r| <= kReducedLimit:
// there cos r > 0, which fixes the sign of the Lagrange remainder term.
constexpr double kReducedLimit = 0.8;

// Enclosures [lo, hi] of 1/(2k+1)! (sine) and 1/(2k)! (cosine) for k = 0..9.
// Entries 0..8 are the Taylor coefficients; entry 9 scales the remainder.
struct Coefficient {
  double lo, hi;
};
constexpr int kTerms = 9;

constexpr Coefficient kSinCoefficients[kTerms + 1] = {
    {0x1p+0, 0x1p+0},
    {0x1.5555555555555p-3, 0x1.5555555555556p-3},
    {0x1.1111111111111p-7, 0x1.1111111111112p-7},
    {0x1.a01a01a01a01ap-13, 0x1.a01a01a01a01bp-13},
    {0x1.71de3a556c733p-19, 0x1.71de3a556c734p-19},
    {0x1.ae64567f544e3p-26, 0x1.ae64567f544e4p-26},
    {0x1.6124613a86d09p-33, 0x1.6124613a86d0ap-33},
    {0x1.ae7f3e733b81fp-41, 0x1.ae7f3e733b82p-41},
    {0x1.952c77030ad4ap-49, 0x1.952c77030ad4bp-49},
    {0x1.2f49b46814157p-57, 0x1.2f49b46814158p-57},
};

constexpr Coefficient kCosCoefficients[kTerms + 1] = {
    {0x1p+0, 0x1p+0},
    {0x1p-1, 0x1p-1},
    {0x1.5555555555555p-5, 0x1.5555555555556p-5},
    {0x1.6c16c16c16c16p-10, 0x1.6c16c16c16c17p-10},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01bp-16},
    {0x1.27e4fb7789f5cp-22, 0x1.27e4fb7789f5dp-22},
    {0x1.1eed8eff8d897p-29, 0x1.1eed8eff8d898p-29},
    {0x1.93974a8c07c9dp-37, 0x1.93974a8c07c9ep-37},
    {0x1.ae7f3e733b81fp-45, 0x1.ae7f3e733b82p-45},
    {0x1.6827863b97d97p-53, 0x1.6827863b97d98p-53},
};

}  // namespace trig
