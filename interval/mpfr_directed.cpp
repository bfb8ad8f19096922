#include "interval/mpfr_directed.h"

#include "interval/rounding.h"

namespace mpfr_directed {

namespace {

// MPFR keeps its caches (constants such as pi for the argument reductions of
// sin, cos and atan, powers for its printf) per thread; a thread that made
// them frees them as it ends.
struct ThreadCacheRelease {
  ~ThreadCacheRelease() { mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE); }
};

}  // namespace

void ReleaseCachesAtThreadExit() {
  static thread_local ThreadCacheRelease release;
  static_cast<void>(release);
}

double Evaluate(Function f, double x, mpfr_rnd_t rnd) {
  ReleaseCachesAtThreadExit();
  rounding::RoundNearest nearest;
  mpfr_t in, out;
  mpfr_init2(in, 53);
  mpfr_init2(out, 53);
  mpfr_set_d(in, x, MPFR_RNDN);  // exact
  f(out, in, rnd);
  const double r = mpfr_get_d(out, rnd);
  mpfr_clear(in);
  mpfr_clear(out);
  return r;
}

}  // namespace mpfr_directed
