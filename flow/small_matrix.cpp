/*
 * Builds small vectors and matrices in two kinds of number: doubles, which may round either way,
 * and intervals, which carry their rounding in their bounds. The double routines propose an
 * inverse or a basis, and EncloseInverse turns a nearly orthogonal proposal into an interval
 * enclosure of its inverse by measuring how far it is from orthogonal. For dimension 3 the inverse
 * and the basis are explicit specialisations with written-out formulas, while dimension 5 uses the
 * general loops. The templates are defined here and not in the header, so a dimension links only
 * if it is instantiated at the end.
 */
#include "flow/small_matrix.h"

#include <algorithm>
#include <cmath>

template <std::size_t N>
Mat<N> Identity() {
  // The braces set every entry to zero; without them the off-diagonal entries would be
  // indeterminate.
  Mat<N> m{};
  for (std::size_t i = 0; i < N; ++i) m[i][i] = 1.0;
  return m;
}

template <std::size_t N>
IMat<N> IntervalIdentityOf() {
  // Zero and one are exact doubles, so these point intervals are the identity itself and add no
  // width.
  return ToInterval(Identity<N>());
}

template <std::size_t N>
IVec<N> ToInterval(const Vec<N>& v) {
  IVec<N> r;
  for (std::size_t i = 0; i < N; ++i) r[i] = INTERVAL(v[i]);
  return r;
}

template <std::size_t N>
IMat<N> ToInterval(const Mat<N>& m) {
  IMat<N> r;
  for (std::size_t i = 0; i < N; ++i) r[i] = ToInterval(m[i]);
  return r;
}

// The midpoint drops the width and may be rounded, so an enclosure built around it has to carry
// the difference separately.
template <std::size_t N>
Vec<N> Mid(const IVec<N>& v) {
  Vec<N> r;
  for (std::size_t i = 0; i < N; ++i) r[i] = Mid(v[i]);
  return r;
}

template <std::size_t N>
Mat<N> Mid(const IMat<N>& m) {
  Mat<N> r;
  for (std::size_t i = 0; i < N; ++i) r[i] = Mid(m[i]);
  return r;
}

template <std::size_t N>
IVec<N> operator+(const IVec<N>& a, const IVec<N>& b) {
  IVec<N> r;
  for (std::size_t i = 0; i < N; ++i) r[i] = a[i] + b[i];
  return r;
}

template <std::size_t N>
IVec<N> operator-(const IVec<N>& a, const IVec<N>& b) {
  IVec<N> r;
  // Interval subtraction treats its operands as independent: a component [0, 1] minus itself gives
  // [-1, 1], not 0.
  for (std::size_t i = 0; i < N; ++i) r[i] = a[i] - b[i];
  return r;
}

template <std::size_t N>
IMat<N> operator+(const IMat<N>& a, const IMat<N>& b) {
  IMat<N> r;
  for (std::size_t i = 0; i < N; ++i) r[i] = a[i] + b[i];
  return r;
}

template <std::size_t N>
IMat<N> operator-(const IMat<N>& a, const IMat<N>& b) {
  IMat<N> r;
  for (std::size_t i = 0; i < N; ++i) r[i] = a[i] - b[i];
  return r;
}

// Every sum below runs left to right, ((x_0 + x_1) + x_2) + ...
template <std::size_t N>
IVec<N> operator*(const IMat<N>& m, const IVec<N>& v) {
  IVec<N> r;
  for (std::size_t i = 0; i < N; ++i) {
    // The sum starts from the first product instead of zero, which saves an addition and needs N
    // to be at least 1.
    INTERVAL acc = m[i][0] * v[0];
    for (std::size_t j = 1; j < N; ++j) acc = acc + m[i][j] * v[j];
    r[i] = acc;
  }
  return r;
}

template <std::size_t N>
IMat<N> operator*(const IMat<N>& a, const IMat<N>& b) {
  IMat<N> r;
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = 0; j < N; ++j) {
      INTERVAL acc = a[i][0] * b[0][j];
      for (std::size_t l = 1; l < N; ++l) acc = acc + a[i][l] * b[l][j];
      r[i][j] = acc;
    }
  return r;
}

// With one factor a point, each product is an interval times a double: the
// same bounds as the product with the point interval, from half the
// multiplications.
template <std::size_t N>
IMat<N> operator*(const Mat<N>& a, const IMat<N>& b) {
  IMat<N> r;
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = 0; j < N; ++j) {
      INTERVAL acc = b[0][j] * a[i][0];
      for (std::size_t l = 1; l < N; ++l) acc = acc + b[l][j] * a[i][l];
      r[i][j] = acc;
    }
  return r;
}
template <std::size_t N>
IMat<N> operator*(const IMat<N>& a, const Mat<N>& b) {
  IMat<N> r;
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = 0; j < N; ++j) {
      INTERVAL acc = a[i][0] * b[0][j];
      for (std::size_t l = 1; l < N; ++l) acc = acc + a[i][l] * b[l][j];
      r[i][j] = acc;
    }
  return r;
}
template <std::size_t N>
IVec<N> operator*(const Mat<N>& m, const IVec<N>& v) {
  IVec<N> r;
  for (std::size_t i = 0; i < N; ++i) {
    INTERVAL acc = v[0] * m[i][0];
    for (std::size_t j = 1; j < N; ++j) acc = acc + v[j] * m[i][j];
    r[i] = acc;
  }
  return r;
}

template <std::size_t N>
IVec<N> Hull(const IVec<N>& box, const Vec<N>& point) {
  IVec<N> r;
  for (std::size_t i = 0; i < N; ++i) r[i] = Hull(box[i], INTERVAL(point[i]));
  return r;
}

// Works in place and stops at the first component without overlap. After false the components
// before that one are already narrowed and the rest are still the old ones, so the box is then
// neither the input nor an intersection.
template <std::size_t N>
bool IntersectInto(const IVec<N>& other, IVec<N>* box) {
  for (std::size_t i = 0; i < N; ++i) {
    // The test comes first so that Intersect is called only on components that meet.
    if (Disjoint(other[i], (*box)[i])) return false;
    (*box)[i] = Intersect(other[i], (*box)[i]);
  }
  return true;
}

template <std::size_t N>
double MaxDiam(const IVec<N>& v) {
  double d = 0.0;
  // std::max keeps d when the comparison with a NaN diameter is false, so a NaN does not show in
  // the result; AllFinite is the test that detects one.
  for (const INTERVAL& x : v) d = std::max(d, Diam(x));
  return d;
}

template <std::size_t N>
bool AllFinite(const IVec<N>& v) {
  for (const INTERVAL& x : v)
    if (!std::isfinite(x.inf) || !std::isfinite(x.sup)) return false;
  return true;
}

namespace {

template <std::size_t N>
bool AllFiniteEntries(const Mat<N>& m) {
  for (const Vec<N>& row : m)
    for (double x : row)
      if (!std::isfinite(x)) return false;
  return true;
}

}  // namespace

template <>
bool ApproxInverse<3>(const Mat<3>& m, Mat<3>* inv) {
  // The cofactors of the first row serve twice: they expand the determinant along that row and,
  // scaled, form the first column of the inverse.
  const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
  // Only an exact zero or a non-finite determinant stops here. A tiny one such as 1e-310 passes,
  // its reciprocal overflows to infinity, and the final check on the entries returns false, with
  // *inv already overwritten.
  if (!std::isfinite(det) || det == 0.0) return false;
  const double d = 1.0 / det;
  Mat<3>& r = *inv;
  r[0][0] = c00 * d;
  r[1][0] = c01 * d;
  r[2][0] = c02 * d;
  r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * d;
  r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * d;
  r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * d;
  r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * d;
  r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * d;
  r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * d;
  return AllFiniteEntries(r);
}

// The row operations that turn a into the identity are applied to r as well, so r, which starts as
// the identity, ends as the inverse. *inv is written after the last column, so a failed pivot
// leaves it as it was.
template <std::size_t N>
bool ApproxInverse(const Mat<N>& m, Mat<N>* inv) {
  Mat<N> a = m;
  Mat<N> r = Identity<N>();
  for (std::size_t col = 0; col < N; ++col) {
    std::size_t pivot = col;
    // The largest entry on or below the diagonal becomes the pivot, which limits the growth of
    // rounding errors and avoids a zero pivot where another row has a usable one.
    for (std::size_t i = col + 1; i < N; ++i)
      if (std::fabs(a[i][col]) > std::fabs(a[pivot][col])) pivot = i;
    // Written as a negated comparison so that a NaN pivot fails too.
    if (!(std::fabs(a[pivot][col]) > 0.0) || !std::isfinite(a[pivot][col])) return false;
    std::swap(a[col], a[pivot]);
    std::swap(r[col], r[pivot]);
    // The reciprocal is taken before the loop because the loop overwrites the pivot itself with 1.
    const double d = 1.0 / a[col][col];
    for (std::size_t j = 0; j < N; ++j) {
      a[col][j] *= d;
      r[col][j] *= d;
    }
    for (std::size_t i = 0; i < N; ++i) {
      if (i == col || a[i][col] == 0.0) continue;
      // The factor is copied because the loop clears its source: with a[i][col] = 4 the pass j =
      // col leaves 4 - 4 * 1 = 0, and later columns would then subtract nothing.
      const double f = a[i][col];
      for (std::size_t j = 0; j < N; ++j) {
        a[i][j] -= f * a[col][j];
        r[i][j] -= f * r[col][j];
      }
    }
  }
  *inv = r;
  return AllFiniteEntries(r);
}

namespace {

template <std::size_t N>
double Dot(const Vec<N>& a, const Vec<N>& b) {
  double s = a[0] * b[0];
  for (std::size_t i = 1; i < N; ++i) s += a[i] * b[i];
  return s;
}

template <std::size_t N>
bool Normalise(Vec<N>* v) {
  const double n = std::sqrt(Dot(*v, *v));
  // The negated test also rejects NaN, and an overflowing square gives an infinite length, which
  // fails as well. On failure v is unchanged; otherwise (3, 0, 4) has length 5 and becomes (0.6,
  // 0, 0.8).
  if (!(n > 1e-150) || !std::isfinite(n)) return false;
  for (double& x : *v) x /= n;
  return true;
}

template <std::size_t N>
Vec<N> Column(const Mat<N>& m, int k) {
  Vec<N> c;
  for (std::size_t i = 0; i < N; ++i) c[i] = m[i][k];
  return c;
}

// A unit vector orthogonal to the unit vector a.
Vec<3> AnyOrthogonal(const Vec<3>& a) {
  // The axis along which a is smallest is chosen: that component is at most 1/sqrt(3), so at least
  // about 0.81 of the axis vector remains after the projection and it can be normalised. For a =
  // (1, 0, 0) this is axis 1, as ties keep the lower index.
  int k = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(a[i]) < std::fabs(a[k])) k = i;
  Vec<3> e{};
  e[k] = 1.0;
  const double d = Dot(a, e);
  for (int i = 0; i < 3; ++i) e[i] -= d * a[i];
  Normalise(&e);
  return e;
}

Vec<3> Cross(const Vec<3>& a, const Vec<3>& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Column order of the basis: decreasing length times the width of r.
template <std::size_t N>
std::array<int, N> BasisOrder(const Mat<N>& m, const IVec<N>& r) {
  std::array<int, N> order;
  double key[N];
  for (std::size_t k = 0; k < N; ++k) {
    order[k] = k;
    const Vec<N> c = Column(m, k);
    key[k] = std::sqrt(Dot(c, c)) * Diam(r[k]);
    // A NaN key would break the strict ordering that the sort requires, so non-finite keys count
    // as zero and go behind the positive ones.
    if (!std::isfinite(key[k])) key[k] = 0.0;
  }
  // Lengths 2 and 1 with widths 0.1 and 0.5 give keys 0.2 and 0.5, so the second column goes
  // first. Equal keys keep their index order, hence a point r leaves the columns in place.
  std::stable_sort(order.begin(), order.end(), [&key](int a, int b) { return key[a] > key[b]; });
  return order;
}

// v minus its projections on the first `done` columns of q (twice, for
// orthogonality to working precision); false when nothing is left of it.
template <std::size_t N>
bool OrthogonaliseAgainst(const Mat<N>& q, std::size_t done, Vec<N>* v) {
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t j = 0; j < done; ++j) {
      const Vec<N> qj = Column(q, j);
      // The projection is computed from v as already reduced by the earlier columns, which loses
      // less orthogonality to rounding than projecting the original vector.
      const double d = Dot(qj, *v);
      for (std::size_t i = 0; i < N; ++i) (*v)[i] -= d * qj[i];
    }
  return Normalise(v);
}

}  // namespace

template <>
Mat<3> OrthonormalBasis<3>(const Mat<3>& m, const IVec<3>& r) {
  const std::array<int, 3> order = BasisOrder(m, r);
  Vec<3> q1 = Column(m, order[0]);
  // With no usable first direction the identity is returned, which is itself an orthonormal basis.
  if (!Normalise(&q1)) return IdentityMatrix();
  Vec<3> q2 = Column(m, order[1]);
  const double d = Dot(q1, q2);
  for (int i = 0; i < 3; ++i) q2[i] -= d * q1[i];
  // Nothing is left of the second column when it is parallel to the first, so any direction
  // orthogonal to q1 takes its place.
  if (!Normalise(&q2)) q2 = AnyOrthogonal(q1);
  Vec<3> q3 = Cross(q1, q2);
  // The cross product of two orthonormal vectors already has length 1 up to rounding; this removes
  // that rounding.
  Normalise(&q3);
  Mat<3> q;
  for (int i = 0; i < 3; ++i) {
    // The columns stay in sorted order: column 0 of q comes from column order[0] of m, not from
    // its column 0.
    q[i][0] = q1[i];
    q[i][1] = q2[i];
    q[i][2] = q3[i];
  }
  return q;
}

// Modified Gram-Schmidt on the ordered columns; a column with nothing left
// after the projections is replaced by the first unit vector that has.
template <std::size_t N>
Mat<N> OrthonormalBasis(const Mat<N>& m, const IVec<N>& r) {
  const std::array<int, N> order = BasisOrder(m, r);
  Mat<N> q{};
  for (std::size_t k = 0; k < N; ++k) {
    Vec<N> v = Column(m, order[k]);
    bool ok = OrthogonaliseAgainst(q, k, &v);
    // Skipped when the column itself was usable. Otherwise some unit vector must do: the squared
    // remainders of the N unit vectors after k projections sum to N - k, which is at least 1.
    for (std::size_t e = 0; !ok && e < N; ++e) {
      v = Vec<N>{};
      v[e] = 1.0;
      ok = OrthogonaliseAgainst(q, k, &v);
    }
    if (!ok) return Identity<N>();
    for (std::size_t i = 0; i < N; ++i) q[i][k] = v[i];
  }
  return q;
}

template <std::size_t N>
bool EncloseInverse(const Mat<N>& q, IMat<N>* qinv) {
  Mat<N> x;
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = 0; j < N; ++j) x[i][j] = q[j][i];
  // The residual is computed in intervals, so its bounds cover the rounding of the product as well
  // as the departure of q from orthogonality.
  const IMat<N> resid = IntervalIdentityOf<N>() - ToInterval(x) * ToInterval(q);
  double rho = 0.0;  // upper bound of ||R||_inf
  for (std::size_t i = 0; i < N; ++i) {
    INTERVAL row(0.0);
    for (std::size_t j = 0; j < N; ++j) row = row + INTERVAL(Mag(resid[i][j]));
    rho = std::max(rho, row.sup);
  }
  // The series needs rho below 1; the stricter limit also keeps the factor below from exceeding
  // about 1. On false *qinv is not written.
  if (!(rho < 0.5)) return false;
  // The roundings all go the way that enlarges the radius: a divisor rounded down, then a quotient
  // and a product rounded up. With rho = 0.2 the divisor is 0.8 and the factor 0.25, so a column
  // whose largest entry is 0.8 gets the radius 0.2.
  const double one_minus_rho = (INTERVAL(1.0) - rho).inf;  // lower bound of 1 - rho
  const double factor = (INTERVAL(rho) / one_minus_rho).sup;  // upper bound of rho / (1 - rho)
  for (std::size_t k = 0; k < N; ++k) {
    double colmax = 0.0;
    for (std::size_t l = 0; l < N; ++l) colmax = std::max(colmax, std::fabs(x[l][k]));
    const double delta = (INTERVAL(factor) * colmax).sup;
    // One radius serves the whole column k, since the bound combines the largest row sum with the
    // largest entry of that column.
    for (std::size_t i = 0; i < N; ++i) (*qinv)[i][k] = INTERVAL(x[i][k]) + INTERVAL(-delta, delta);
  }
  return true;
}

// The dimensions of state_dim.h.
#define PENDULUM_SMALL_MATRIX_INSTANCES(N)                                   \
  template Mat<N> Identity<N>();                                             \
  template IMat<N> IntervalIdentityOf<N>();                                  \
  template IVec<N> ToInterval<N>(const Vec<N>&);                             \
  template IMat<N> ToInterval<N>(const Mat<N>&);                             \
  template Vec<N> Mid<N>(const IVec<N>&);                                    \
  template Mat<N> Mid<N>(const IMat<N>&);                                    \
  template IVec<N> operator+ <N>(const IVec<N>&, const IVec<N>&);            \
  template IVec<N> operator- <N>(const IVec<N>&, const IVec<N>&);            \
  template IMat<N> operator+ <N>(const IMat<N>&, const IMat<N>&);            \
  template IMat<N> operator- <N>(const IMat<N>&, const IMat<N>&);            \
  template IVec<N> operator* <N>(const IMat<N>&, const IVec<N>&);            \
  template IMat<N> operator* <N>(const IMat<N>&, const IMat<N>&);            \
  template IMat<N> operator* <N>(const Mat<N>&, const IMat<N>&);             \
  template IMat<N> operator* <N>(const IMat<N>&, const Mat<N>&);             \
  template IVec<N> operator* <N>(const Mat<N>&, const IVec<N>&);             \
  template IVec<N> Hull<N>(const IVec<N>&, const Vec<N>&);                   \
  template bool IntersectInto<N>(const IVec<N>&, IVec<N>*);                  \
  template double MaxDiam<N>(const IVec<N>&);                                \
  template bool AllFinite<N>(const IVec<N>&);                                \
  template bool EncloseInverse<N>(const Mat<N>&, IMat<N>*);

// A further dimension needs its own line here, and ApproxInverse and OrthonormalBasis are listed
// separately because dimension 3 has its specialisations.
PENDULUM_SMALL_MATRIX_INSTANCES(3)
PENDULUM_SMALL_MATRIX_INSTANCES(5)
template bool ApproxInverse<5>(const Mat<5>&, Mat<5>*);
template Mat<5> OrthonormalBasis<5>(const Mat<5>&, const IVec<5>&);
