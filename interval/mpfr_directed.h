// Directed roundings of elementary functions at a double argument via MPFR.
#pragma once

#include <mpfr.h>

namespace mpfr_directed {

using Function = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// f(x) rounded to a double in direction rnd (MPFR_RNDD or MPFR_RNDU). MPFR
// rounds correctly at 53 bits; converting that to a double rounds again in the
// same direction (only in the subnormal range does it change anything), so the
// result is a bound of the stated side. Runs in round-to-nearest.
double Evaluate(Function f, double x, mpfr_rnd_t rnd);

// Makes the calling thread free MPFR's per-thread caches when it ends; every
// function of the interval layer that calls MPFR calls this first.
void ReleaseCachesAtThreadExit();

}  // namespace mpfr_directed
