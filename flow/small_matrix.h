// Fixed-size N-vectors and NxN matrices of doubles (points, bases) and of
// intervals (enclosures), with the few operations the integrator step needs,
// for the dimensions of state_dim.h (instantiated in small_matrix.cpp).
// Interval results enclose the exact results for every choice of points in
// the operands; double results are approximations only and are never trusted
// without an enclosing interval computation.
#pragma once

#include <array>
#include <cstddef>

#include "flow/state_dim.h"
#include "interval/interval.h"

template <std::size_t N>
using Vec = std::array<double, N>;
template <std::size_t N>
using Mat = std::array<Vec<N>, N>;  // row-major: m[row][col]
template <std::size_t N>
using IVec = std::array<INTERVAL, N>;
template <std::size_t N>
using IMat = std::array<IVec<N>, N>;

using Vec3 = Vec<kStateDim>;
using Mat3 = Mat<kStateDim>;
using IVec3 = IVec<kStateDim>;
using IMat3 = IMat<kStateDim>;

template <std::size_t N>
Mat<N> Identity();
template <std::size_t N>
IMat<N> IntervalIdentityOf();
inline Mat3 IdentityMatrix() { return Identity<kStateDim>(); }
inline IMat3 IntervalIdentity() { return IntervalIdentityOf<kStateDim>(); }

template <std::size_t N>
IVec<N> ToInterval(const Vec<N>& v);
template <std::size_t N>
IMat<N> ToInterval(const Mat<N>& m);
template <std::size_t N>
Vec<N> Mid(const IVec<N>& v);
template <std::size_t N>
Mat<N> Mid(const IMat<N>& m);

template <std::size_t N>
IVec<N> operator+(const IVec<N>& a, const IVec<N>& b);
template <std::size_t N>
IVec<N> operator-(const IVec<N>& a, const IVec<N>& b);
template <std::size_t N>
IMat<N> operator+(const IMat<N>& a, const IMat<N>& b);
template <std::size_t N>
IMat<N> operator-(const IMat<N>& a, const IMat<N>& b);
template <std::size_t N>
IVec<N> operator*(const IMat<N>& m, const IVec<N>& v);
template <std::size_t N>
IMat<N> operator*(const IMat<N>& a, const IMat<N>& b);
template <std::size_t N>
IMat<N> operator*(const Mat<N>& a, const IMat<N>& b);
template <std::size_t N>
IMat<N> operator*(const IMat<N>& a, const Mat<N>& b);
template <std::size_t N>
IVec<N> operator*(const Mat<N>& m, const IVec<N>& v);

// Componentwise hull of a box and a point.
template <std::size_t N>
IVec<N> Hull(const IVec<N>& box, const Vec<N>& point);
// Componentwise intersection; false when some component is empty.
template <std::size_t N>
bool IntersectInto(const IVec<N>& other, IVec<N>* box);
// Largest component diameter.
template <std::size_t N>
double MaxDiam(const IVec<N>& v);
template <std::size_t N>
bool AllFinite(const IVec<N>& v);

// Approximate inverse (Cramer's rule in doubles for N = 3, Gauss-Jordan
// elimination with partial pivoting otherwise); false when singular.
template <std::size_t N>
bool ApproxInverse(const Mat<N>& m, Mat<N>* inv);
template <>
bool ApproxInverse<3>(const Mat<3>& m, Mat<3>* inv);

// An orthonormal basis (columns) from the QR factorisation of m with its
// columns taken in decreasing order of length times the diameter of the
// matching component of r. Approximate; see EncloseInverse.
template <std::size_t N>
Mat<N> OrthonormalBasis(const Mat<N>& m, const IVec<N>& r);
template <>
Mat<3> OrthonormalBasis<3>(const Mat<3>& m, const IVec<3>& r);

// Rigorous enclosure of the inverse of the point matrix q, which must be
// close to orthogonal: with X = q^T and R = I - X q, ||R||_inf <= rho < 1
// gives q^-1 = (I - R)^-1 X in X + [-1, 1] rho / (1 - rho) max_l |X_lk|.
// False when rho is not small enough.
template <std::size_t N>
bool EncloseInverse(const Mat<N>& q, IMat<N>* qinv);
