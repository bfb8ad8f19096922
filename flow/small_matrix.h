// Fixed-size 3-vectors and 3x3 matrices of doubles (points, bases) and of
// intervals (enclosures), with the few operations the integrator step needs.
// Interval results enclose the exact results for every choice of points in
// the operands; double results are approximations only and are never trusted
// without an enclosing interval computation.
#pragma once

#include <array>

#include "flow/state_dim.h"
#include "interval/interval.h"

using Vec3 = std::array<double, kStateDim>;
using Mat3 = std::array<Vec3, kStateDim>;  // row-major: m[row][col]
using IVec3 = std::array<INTERVAL, kStateDim>;
using IMat3 = std::array<IVec3, kStateDim>;

Mat3 IdentityMatrix();
IMat3 IntervalIdentity();
IVec3 ToInterval(const Vec3& v);
IMat3 ToInterval(const Mat3& m);
Vec3 Mid(const IVec3& v);
Mat3 Mid(const IMat3& m);

IVec3 operator+(const IVec3& a, const IVec3& b);
IVec3 operator-(const IVec3& a, const IVec3& b);
IMat3 operator+(const IMat3& a, const IMat3& b);
IMat3 operator-(const IMat3& a, const IMat3& b);
IVec3 operator*(const IMat3& m, const IVec3& v);
IMat3 operator*(const IMat3& a, const IMat3& b);
IMat3 operator*(const Mat3& a, const IMat3& b);
IMat3 operator*(const IMat3& a, const Mat3& b);
IVec3 operator*(const Mat3& m, const IVec3& v);

// Componentwise hull of a box and a point.
IVec3 Hull(const IVec3& box, const Vec3& point);
// Componentwise intersection; false when some component is empty.
bool IntersectInto(const IVec3& other, IVec3* box);
// Largest component diameter.
double MaxDiam(const IVec3& v);
bool AllFinite(const IVec3& v);

// Approximate inverse (Cramer's rule in doubles); false when singular.
bool ApproxInverse(const Mat3& m, Mat3* inv);

// An orthonormal basis (columns) from the QR factorisation of m with its
// columns taken in decreasing order of length times the diameter of the
// matching component of r. Approximate; see EncloseInverse.
Mat3 OrthonormalBasis(const Mat3& m, const IVec3& r);

// Rigorous enclosure of the inverse of the point matrix q, which must be
// close to orthogonal: with X = q^T and R = I - X q, ||R||_inf <= rho < 1
// gives q^-1 = (I - R)^-1 X in X + [-1, 1] rho / (1 - rho) max_l |X_lk|.
// False when rho is not small enough.
bool EncloseInverse(const Mat3& q, IMat3* qinv);
