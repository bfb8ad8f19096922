// Second derivatives of the Taylor coefficients with respect to the initial
// value, d^2(y_c)_i / dy_k(0) dy_l(0), against second differences of
// high-precision series: the pendulum's and those of a system whose tape has
// products of two varying nodes and sin/cos of varying, non-affine arguments.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "flow/pendulum.h"
#include "flow/taylor_tad.h"
#include "flow/variational_series.h"
#include "tests/flow/support/hp_pendulum.h"

namespace {

// y1' = y1 y2 - y3 / 3, y2' = -sin(y3 + y1), y3' = (3/4) cos(y1 y3) + y2:
// two products of varying nodes, sin of a sum and cos of a product (neither
// argument affine), a constant on either side, a negation, sums and a
// difference.
template <class T>
void CoupledTemplate(T* yp, const T* y) {
  const INTERVAL third = INTERVAL(1.0) / 3.0;
  const INTERVAL three_quarters(0.75);
  const INTERVAL minus_one(-1.0);
  yp[0] = y[0] * y[1] - third * y[2];
  yp[1] = minus_one * Sin(y[2] + y[0]);
  yp[2] = Cos(y[0] * y[2]) * three_quarters + y[1];
}

// (s)_n, (c)_n of sin u, cos u from s' = c u', c' = -s u'.
void HpSinCosTerm(const std::vector<Real>& u, std::vector<Real>* s, std::vector<Real>* c, int n) {
  if (n == 0) {
    (*s)[0] = Sin(u[0]), (*c)[0] = Cos(u[0]);
    return;
  }
  Real a, b;
  for (int j = 1; j <= n; ++j) {
    const Real ju = Real(static_cast<double>(j)) * u[j];
    a += ju * (*c)[n - j], b += ju * (*s)[n - j];
  }
  const Real dn(static_cast<double>(n));
  (*s)[n] = a / dn, (*c)[n] = -(b / dn);
}

Real HpCauchy(const std::vector<Real>& a, const std::vector<Real>& b, int n) {
  Real r;
  for (int j = 0; j <= n; ++j) r += a[j] * b[n - j];
  return r;
}

// The coupled system's normalised Taylor coefficients at 256 bits.
std::vector<HpState> HpCoupledCoefficients(const HpState& y0, int order) {
  const Real third = Real(1.0) / Real(3.0), three_quarters(0.75);
  std::vector<HpState> y(order + 1);
  std::vector<Real> y1(order + 1), y2(order + 1), y3(order + 1), u(order + 1), v(order + 1);
  std::vector<Real> su(order + 1), cu(order + 1), sv(order + 1), cv(order + 1);
  y[0] = y0;
  for (int n = 0; n < order; ++n) {
    y1[n] = y[n][0], y2[n] = y[n][1], y3[n] = y[n][2];
    u[n] = y3[n] + y1[n];
    v[n] = HpCauchy(y1, y3, n);
    HpSinCosTerm(u, &su, &cu, n);
    HpSinCosTerm(v, &sv, &cv, n);
    const Real np1(static_cast<double>(n + 1));
    y[n + 1] = {(HpCauchy(y1, y2, n) - third * y3[n]) / np1, (-su[n]) / np1, (three_quarters * cv[n] + y2[n]) / np1};
  }
  return y;
}

using HpGenerator = std::vector<HpState> (*)(const HpState&, int);

// hess[i][c][k][l] = d^2(y_c)_i / dy_k(0) dy_l(0) by second differences with
// step e = 1e-20 of series at 256 bits: (f(+e) - 2 f(0) + f(-e)) / e^2 on the
// diagonal, (f(++) - f(+-) - f(-+) + f(--)) / (4 e^2) off it. Truncation error
// about e^2 = 1e-40 times the fourth derivatives, rounding error about 2^-256
// |f| / e^2 < 1e-36 |f|: both far below kReferenceSlack.
using HpHessian = std::array<std::array<std::array<Real, 3>, 3>, 3>;
constexpr double kReferenceSlack = 1e-28;

std::vector<HpHessian> HpSecondDifferences(HpGenerator gen, const double y0[3], int order) {
  const Real e("1e-20");
  const HpState start = HpStart(y0[0], y0[1], y0[2]);
  auto series = [&](int k, int sk, int l, int sl) {
    HpState s = start;
    if (sk) s[k] = sk > 0 ? s[k] + e : s[k] - e;
    if (sl) s[l] = sl > 0 ? s[l] + e : s[l] - e;
    return gen(s, order);
  };
  const std::vector<HpState> f0 = series(0, 0, 0, 0);
  const Real e2 = e * e, four_e2 = Real(4.0) * e2, two(2.0);
  std::vector<HpHessian> h(order + 1);
  for (int k = 0; k < 3; ++k)
    for (int l = k; l < 3; ++l) {
      if (k == l) {
        const std::vector<HpState> p = series(k, 1, k, 0), m = series(k, -1, k, 0);
        for (int i = 0; i <= order; ++i)
          for (int c = 0; c < 3; ++c) h[i][c][k][k] = ((p[i][c] - two * f0[i][c]) + m[i][c]) / e2;
      } else {
        const std::vector<HpState> pp = series(k, 1, l, 1), pm = series(k, 1, l, -1);
        const std::vector<HpState> mp = series(k, -1, l, 1), mm = series(k, -1, l, -1);
        for (int i = 0; i <= order; ++i)
          for (int c = 0; c < 3; ++c)
            h[i][c][k][l] = h[i][c][l][k] = ((pp[i][c] - pm[i][c]) - (mp[i][c] - mm[i][c])) / four_e2;
      }
    }
  return h;
}

// The enclosure reaches [d - slack, d + slack], slack = kReferenceSlack
// max(1, |d|): the reference's own error is far below it and far below the
// enclosures' widths, so this is containment of the exact value.
bool MeetsReference(const INTERVAL& x, const Real& d) {
  const double slack = kReferenceSlack * std::max(1.0, std::fabs(d.ToDouble()));
  return mpfr_cmp_d((d + Real(slack)).get(), x.inf) >= 0 && mpfr_cmp_d((d - Real(slack)).get(), x.sup) <= 0;
}

std::string Where(const char* system, const double* y0, int i, int c, int k, int l) {
  return std::string(system) + " at (" + std::to_string(y0[0]) + ", " + std::to_string(y0[1]) + ", " +
         std::to_string(y0[2]) + ") order " + std::to_string(i) + ": d2 y" + std::to_string(c + 1) + " / d y" +
         std::to_string(k + 1) + " d y" + std::to_string(l + 1);
}

struct SystemCase {
  const char* name;
  std::unique_ptr<TAYLOR_VAR_TAD> (*make)();
  HpGenerator reference;
  std::vector<std::array<double, 3>> points;
};

std::unique_ptr<TAYLOR_VAR_TAD> MakePendulum() { return std::make_unique<PendulumTaylGenVAR>(); }
std::unique_ptr<TAYLOR_VAR_TAD> MakeCoupled() {
  return std::make_unique<TAYLOR_VAR_TAD>(3, CoupledTemplate<TFINTERVAL>);
}

const SystemCase kSystems[] = {
    {"pendulum", MakePendulum, HpTaylorCoefficients, {{0.0, 2.4, -0.2}, {1.25, -3.0, 0.75}, {5.9, 0.1, 1.9}}},
    {"coupled", MakeCoupled, HpCoupledCoefficients, {{0.4, -0.3, 0.6}, {-0.8, 0.5, 1.1}}},
};

constexpr int kHighOrder = 12;

// At a point every Hessian entry of every order is an enclosure of the exact
// one, and a tight one: the widths are rounding errors of the recurrence
// (below 1e-12 max(1, |d|) here), so a wide or a zero enclosure of a non-zero
// entry fails.
// Generating to each order in turn checks that the last order is complete.
TEST(HessianSeries, PointHessiansEncloseSecondDifferencesTightly) {
  for (const SystemCase& sys : kSystems) {
    const std::unique_ptr<TAYLOR_VAR_TAD> var = sys.make();
    for (const auto& p : sys.points) {
      const std::vector<HpHessian> ref = HpSecondDifferences(sys.reference, p.data(), kHighOrder);
      const INTERVAL y0[3] = {INTERVAL(p[0]), INTERVAL(p[1]), INTERVAL(p[2])};
      for (const int order : {1, 2, 3, 4, kHighOrder}) {
        var->Generate(y0, order, order, order);
        for (int i = 0; i <= order; ++i)
          for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
              for (int l = 0; l < 3; ++l) {
                const INTERVAL& h = var->Hessian(i, c, k, l);
                const Real& d = ref[i][c][k][l];
                const std::string what = Where(sys.name, p.data(), i, c, k, l);
                EXPECT_TRUE(MeetsReference(h, d)) << what << ": " << h << " misses " << d.ToDouble();
                EXPECT_LE(Diam(h), 1e-11 * std::max(1.0, std::fabs(d.ToDouble()))) << what << ": " << h;
              }
      }
    }
  }
}

// Over a box the Hessians enclose those at its corners and its centre.
TEST(HessianSeries, BoxHessiansEnclosePointHessians) {
  const std::array<INTERVAL, 3> boxes[] = {
      {INTERVAL(0.3, 0.3001), INTERVAL(2.0, 2.01), INTERVAL(-0.5, -0.45)},
      {INTERVAL(0.4, 0.41), INTERVAL(-0.3, -0.29), INTERVAL(0.6, 0.605)},
  };
  for (int s = 0; s < 2; ++s) {
    const SystemCase& sys = kSystems[s];
    const std::array<INTERVAL, 3>& box = boxes[s];
    const std::unique_ptr<TAYLOR_VAR_TAD> var = sys.make();
    var->Generate(box.data(), kHighOrder, kHighOrder, kHighOrder);
    std::vector<std::array<double, 3>> points = {{Mid(box[0]), Mid(box[1]), Mid(box[2])}};
    for (int corner = 0; corner < 8; ++corner)
      points.push_back({corner & 1 ? box[0].sup : box[0].inf, corner & 2 ? box[1].sup : box[1].inf,
                        corner & 4 ? box[2].sup : box[2].inf});
    for (const auto& p : points) {
      const std::vector<HpHessian> ref = HpSecondDifferences(sys.reference, p.data(), kHighOrder);
      for (int i = 0; i <= kHighOrder; ++i)
        for (int c = 0; c < 3; ++c)
          for (int k = 0; k < 3; ++k)
            for (int l = 0; l < 3; ++l)
              EXPECT_TRUE(MeetsReference(var->Hessian(i, c, k, l), ref[i][c][k][l]))
                  << Where(sys.name, p.data(), i, c, k, l) << " (box): " << var->Hessian(i, c, k, l) << " misses "
                  << ref[i][c][k][l].ToDouble();
    }
  }
}

void ExpectSameBounds(const INTERVAL& x, const INTERVAL& y, const std::string& what) {
  EXPECT_TRUE(x.inf == y.inf && x.sup == y.sup) << what << ": " << x << " against " << y;
}

// The second derivatives are extra work on the side: whatever hess_order,
// values and first derivatives are those of a run without them, the Hessians
// that are computed do not depend on how far they go, and hess_order is
// capped at deriv_order (beyond it the first derivatives they need are not
// there). hess_order 0 leaves only the order-0 Hessians, which are zero.
TEST(HessianSeries, HessianOrderLeavesTheRestAlone) {
  TAYLOR_VAR_TAD var(3, CoupledTemplate<TFINTERVAL>);
  const INTERVAL box[3] = {INTERVAL(0.4, 0.41), INTERVAL(-0.3, -0.29), INTERVAL(0.6, 0.605)};
  auto plain = std::make_unique<TapeVariationalSeries>(var.Tape());
  auto full = std::make_unique<TapeVariationalSeries>(var.Tape());
  auto series = std::make_unique<TapeVariationalSeries>(var.Tape());
  plain->Generate(box, kHighOrder, kHighOrder);
  full->Generate(box, kHighOrder, kHighOrder, kHighOrder);
  EXPECT_EQ(plain->HessOrder(), -1);
  EXPECT_EQ(full->HessOrder(), kHighOrder);
  for (const int hess_order : {-1, 0, 1, 5, kHighOrder - 1}) {
    series->Generate(box, kHighOrder, kHighOrder, kHighOrder);  // leave Hessians of a longer run behind
    series->Generate(box, kHighOrder, kHighOrder, hess_order);
    const std::string run = "hess_order " + std::to_string(hess_order);
    EXPECT_EQ(series->HessOrder(), hess_order) << run;
    EXPECT_EQ(series->DerivOrder(), kHighOrder) << run;
    for (int i = 0; i <= kHighOrder; ++i)
      for (int c = 0; c < 3; ++c) {
        const std::string at = run + " order " + std::to_string(i) + " comp " + std::to_string(c);
        ExpectSameBounds(series->Value(i, c), plain->Value(i, c), at + " value");
        for (int k = 0; k < 3; ++k) {
          ExpectSameBounds(series->Deriv(i, c, k), plain->Deriv(i, c, k), at + " d/dy" + std::to_string(k));
          for (int l = 0; l < 3 && i <= hess_order; ++l)
            ExpectSameBounds(series->Hessian(i, c, k, l), full->Hessian(i, c, k, l),
                             at + " d2/dy" + std::to_string(k) + "dy" + std::to_string(l));
        }
      }
    if (hess_order == 0)
      for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
          for (int l = 0; l < 3; ++l) ExpectSameBounds(series->Hessian(0, c, k, l), INTERVAL(0.0), run + " order 0");
  }
  // Capped at deriv_order, and equal to the full run up to it.
  series->Generate(box, kHighOrder, 6, kHighOrder);
  EXPECT_EQ(series->DerivOrder(), 6);
  EXPECT_EQ(series->HessOrder(), 6);
  for (int i = 0; i <= 6; ++i)
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 3; ++l)
          ExpectSameBounds(series->Hessian(i, c, k, l), full->Hessian(i, c, k, l),
                           "deriv_order 6, order " + std::to_string(i));
}

}  // namespace
