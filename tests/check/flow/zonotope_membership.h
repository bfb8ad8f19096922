#pragma once
// Exact membership of a point in a zonotope enclosure, for tests.
#include <arb.h>

#include <array>
#include <vector>

#include "check/flow/period_map.h"

namespace check::flow::testing {

class ZonotopeMembership {
 public:
  explicit ZonotopeMembership(const ZonotopeEnclosure& z) : z_(z) {
    arb_init(a_);
    arb_init(x_);
    arb_init(y_);
    arb_init(t_);
    arb_init(lo_);
    arb_init(hi_);
    arb_init(value_);
  }
  ~ZonotopeMembership() {
    arb_clear(a_);
    arb_clear(x_);
    arb_clear(y_);
    arb_clear(t_);
    arb_clear(lo_);
    arb_clear(hi_);
    arb_clear(value_);
  }
  ZonotopeMembership(const ZonotopeMembership&) = delete;
  ZonotopeMembership& operator=(const ZonotopeMembership&) = delete;

  // Every value of the balls (px, py) lies in { z + sum_j t_j g_j : z in the box, |t_j| <= 1 }.
  // A 2-d zonotope is the intersection of its slabs across the normals of its generators (the
  // box adds the two axes), so those directions decide membership.
  bool Holds(arb_srcptr px, arb_srcptr py) {
    std::vector<std::array<double, 2>> normals{{1, 0}, {0, 1}};
    for (const auto& g : z_.generators) normals.push_back({-g[1], g[0]});
    for (const auto& n : normals) {
      Dot(value_, n, px, py);
      // [lo, hi] = n . box + [-r, r] with r = sum_j |n . g_j|.
      SetDot(lo_, n, n[0] >= 0 ? z_.angle.lo : z_.angle.hi, n[1] >= 0 ? z_.velocity.lo : z_.velocity.hi);
      SetDot(hi_, n, n[0] >= 0 ? z_.angle.hi : z_.angle.lo, n[1] >= 0 ? z_.velocity.hi : z_.velocity.lo);
      for (const auto& g : z_.generators) {
        SetDot(t_, n, g[0], g[1]);
        arb_abs(t_, t_);
        arb_sub(lo_, lo_, t_, kPrec);
        arb_add(hi_, hi_, t_, kPrec);
      }
      if (!arb_le(lo_, value_) || !arb_le(value_, hi_)) return false;
    }
    return true;
  }

 private:
  static constexpr slong kPrec = 512;  // products and sums of doubles are exact here

  void Dot(arb_ptr out, const std::array<double, 2>& n, arb_srcptr x, arb_srcptr y) {
    arb_set_d(a_, n[0]);
    arb_mul(out, a_, x, kPrec);
    arb_set_d(a_, n[1]);
    arb_addmul(out, a_, y, kPrec);
  }
  void SetDot(arb_ptr out, const std::array<double, 2>& n, double x, double y) {
    arb_set_d(x_, x);
    arb_set_d(y_, y);
    Dot(out, n, x_, y_);
  }

  const ZonotopeEnclosure& z_;
  arb_t a_, x_, y_, t_, lo_, hi_, value_;
};

}  // namespace check::flow::testing
