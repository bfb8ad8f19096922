#include "flow/small_matrix.h"

#include <algorithm>
#include <cmath>

Mat3 IdentityMatrix() {
  Mat3 m{};
  for (int i = 0; i < kStateDim; ++i) m[i][i] = 1.0;
  return m;
}

IMat3 IntervalIdentity() { return ToInterval(IdentityMatrix()); }

IVec3 ToInterval(const Vec3& v) {
  IVec3 r;
  for (int i = 0; i < kStateDim; ++i) r[i] = INTERVAL(v[i]);
  return r;
}

IMat3 ToInterval(const Mat3& m) {
  IMat3 r;
  for (int i = 0; i < kStateDim; ++i) r[i] = ToInterval(m[i]);
  return r;
}

Vec3 Mid(const IVec3& v) {
  Vec3 r;
  for (int i = 0; i < kStateDim; ++i) r[i] = Mid(v[i]);
  return r;
}

Mat3 Mid(const IMat3& m) {
  Mat3 r;
  for (int i = 0; i < kStateDim; ++i) r[i] = Mid(m[i]);
  return r;
}

IVec3 operator+(const IVec3& a, const IVec3& b) {
  IVec3 r;
  for (int i = 0; i < kStateDim; ++i) r[i] = a[i] + b[i];
  return r;
}

IVec3 operator-(const IVec3& a, const IVec3& b) {
  IVec3 r;
  for (int i = 0; i < kStateDim; ++i) r[i] = a[i] - b[i];
  return r;
}

IMat3 operator+(const IMat3& a, const IMat3& b) {
  IMat3 r;
  for (int i = 0; i < kStateDim; ++i) r[i] = a[i] + b[i];
  return r;
}

IMat3 operator-(const IMat3& a, const IMat3& b) {
  IMat3 r;
  for (int i = 0; i < kStateDim; ++i) r[i] = a[i] - b[i];
  return r;
}

IVec3 operator*(const IMat3& m, const IVec3& v) {
  IVec3 r;
  for (int i = 0; i < kStateDim; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  return r;
}

IMat3 operator*(const IMat3& a, const IMat3& b) {
  IMat3 r;
  for (int i = 0; i < kStateDim; ++i)
    for (int j = 0; j < kStateDim; ++j) r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
  return r;
}

// With one factor a point, each product is an interval times a double: the
// same bounds as the product with the point interval, from half the
// multiplications.
IMat3 operator*(const Mat3& a, const IMat3& b) {
  IMat3 r;
  for (int i = 0; i < kStateDim; ++i)
    for (int j = 0; j < kStateDim; ++j) r[i][j] = b[0][j] * a[i][0] + b[1][j] * a[i][1] + b[2][j] * a[i][2];
  return r;
}
IMat3 operator*(const IMat3& a, const Mat3& b) {
  IMat3 r;
  for (int i = 0; i < kStateDim; ++i)
    for (int j = 0; j < kStateDim; ++j) r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
  return r;
}
IVec3 operator*(const Mat3& m, const IVec3& v) {
  IVec3 r;
  for (int i = 0; i < kStateDim; ++i) r[i] = v[0] * m[i][0] + v[1] * m[i][1] + v[2] * m[i][2];
  return r;
}

IVec3 Hull(const IVec3& box, const Vec3& point) {
  IVec3 r;
  for (int i = 0; i < kStateDim; ++i) r[i] = Hull(box[i], INTERVAL(point[i]));
  return r;
}

bool IntersectInto(const IVec3& other, IVec3* box) {
  for (int i = 0; i < kStateDim; ++i) {
    if (Disjoint(other[i], (*box)[i])) return false;
    (*box)[i] = Intersect(other[i], (*box)[i]);
  }
  return true;
}

double MaxDiam(const IVec3& v) {
  double d = 0.0;
  for (const INTERVAL& x : v) d = std::max(d, Diam(x));
  return d;
}

bool AllFinite(const IVec3& v) {
  for (const INTERVAL& x : v)
    if (!std::isfinite(x.inf) || !std::isfinite(x.sup)) return false;
  return true;
}

bool ApproxInverse(const Mat3& m, Mat3* inv) {
  const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
  if (!std::isfinite(det) || det == 0.0) return false;
  const double d = 1.0 / det;
  Mat3& r = *inv;
  r[0][0] = c00 * d;
  r[1][0] = c01 * d;
  r[2][0] = c02 * d;
  r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * d;
  r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * d;
  r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * d;
  r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * d;
  r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * d;
  r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * d;
  for (const Vec3& row : r)
    for (double x : row)
      if (!std::isfinite(x)) return false;
  return true;
}

namespace {

double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

bool Normalise(Vec3* v) {
  const double n = std::sqrt(Dot(*v, *v));
  if (!(n > 1e-150) || !std::isfinite(n)) return false;
  for (double& x : *v) x /= n;
  return true;
}

Vec3 Column(const Mat3& m, int k) { return {m[0][k], m[1][k], m[2][k]}; }

// A unit vector orthogonal to the unit vector a.
Vec3 AnyOrthogonal(const Vec3& a) {
  int k = 0;
  for (int i = 1; i < kStateDim; ++i)
    if (std::fabs(a[i]) < std::fabs(a[k])) k = i;
  Vec3 e{};
  e[k] = 1.0;
  const double d = Dot(a, e);
  for (int i = 0; i < kStateDim; ++i) e[i] -= d * a[i];
  Normalise(&e);
  return e;
}

Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

}  // namespace

Mat3 OrthonormalBasis(const Mat3& m, const IVec3& r) {
  int order[kStateDim] = {0, 1, 2};
  double key[kStateDim];
  for (int k = 0; k < kStateDim; ++k) {
    const Vec3 c = Column(m, k);
    key[k] = std::sqrt(Dot(c, c)) * Diam(r[k]);
    if (!std::isfinite(key[k])) key[k] = 0.0;
  }
  std::stable_sort(order, order + kStateDim, [&key](int a, int b) { return key[a] > key[b]; });
  Vec3 q1 = Column(m, order[0]);
  if (!Normalise(&q1)) return IdentityMatrix();
  Vec3 q2 = Column(m, order[1]);
  const double d = Dot(q1, q2);
  for (int i = 0; i < kStateDim; ++i) q2[i] -= d * q1[i];
  if (!Normalise(&q2)) q2 = AnyOrthogonal(q1);
  Vec3 q3 = Cross(q1, q2);
  Normalise(&q3);
  Mat3 q;
  for (int i = 0; i < kStateDim; ++i) {
    q[i][0] = q1[i];
    q[i][1] = q2[i];
    q[i][2] = q3[i];
  }
  return q;
}

bool EncloseInverse(const Mat3& q, IMat3* qinv) {
  Mat3 x;
  for (int i = 0; i < kStateDim; ++i)
    for (int j = 0; j < kStateDim; ++j) x[i][j] = q[j][i];
  const IMat3 resid = IntervalIdentity() - ToInterval(x) * ToInterval(q);
  double rho = 0.0;  // upper bound of ||R||_inf
  for (int i = 0; i < kStateDim; ++i) {
    INTERVAL row(0.0);
    for (int j = 0; j < kStateDim; ++j) row = row + INTERVAL(Mag(resid[i][j]));
    rho = std::max(rho, row.sup);
  }
  if (!(rho < 0.5)) return false;
  const double one_minus_rho = (INTERVAL(1.0) - rho).inf;  // lower bound of 1 - rho
  const double factor = (INTERVAL(rho) / one_minus_rho).sup;  // upper bound of rho / (1 - rho)
  for (int k = 0; k < kStateDim; ++k) {
    double colmax = 0.0;
    for (int l = 0; l < kStateDim; ++l) colmax = std::max(colmax, std::fabs(x[l][k]));
    const double delta = (INTERVAL(factor) * colmax).sup;
    for (int i = 0; i < kStateDim; ++i) (*qinv)[i][k] = INTERVAL(x[i][k]) + INTERVAL(-delta, delta);
  }
  return true;
}
