// Exact rationals (GMP) rounded outward to doubles, and doubles printed as
// decimals rounded outward: how a parameter scan turns exact grid points into
// the bounds of its cells and prints them.
#pragma once

#include <gmp.h>

#include <string>

namespace rational_bounds {

// The largest double <= q and the smallest double >= q. MPFR rounds q to 53
// bits in the stated direction; converting that to a double rounds again in
// the same direction (only in the subnormal range does it change anything),
// so each result is a bound of the stated side, equal to q when q is a double.
double Down(mpq_srcptr q);
double Up(mpq_srcptr q);

// x as a decimal of at most digits significant digits, rounded towards
// -infinity (Down) or +infinity (Up), so the printed number is a lower
// (upper) bound of x. Shortest form: "0.08", "1.04", "1e-07".
std::string DecimalDown(double x, int digits);
std::string DecimalUp(double x, int digits);

}  // namespace rational_bounds
