/*
 * Prints an interval at the stream's precision, which may shorten its bounds.
 */
#include <ostream>

#include "interval/interval.h"

std::ostream& operator<<(std::ostream& os, const INTERVAL& x) {
  return os << "[" << x.inf << "," << x.sup << "]";
}
