// The image of every part of a mapped box, from one integration: the final
// Lohner set u + C r0 + A r holds phi(z) for each initial z with r0 replaced
// by that z minus the initial centre (C and the centre are points; r collects
// everything else, for all z at once), so for a sub-box S of the mapped box
//   phi(S) in u + C (S - centre) + A r,
// which shrinks with S in every direction the set tracks, parameters
// included, without integrating S again.
#pragma once

#include <vector>

#include "flow/solution.h"
#include "geometry/affine_set.h"
#include "interval/searching_area.h"

struct LinearImage {
  // Inputs: angle, velocity, damping, forcing; outputs: angle, velocity.
  double centre[4] = {};   // the initial set's centre
  double u[2] = {};        // the final set's centre
  double M[2][4] = {};     // its linear part (0 for a parameter that entered as a constant)
  INTERVAL R[2];           // A r, rounded outward
  INTERVAL hull[2];        // the image of the whole mapped box
  std::vector<SOLUTION> steps;  // the map's step records: they hold every trajectory from a sub-box too
};

// An enclosure of the image of box (angle, velocity, and, when it has them,
// damping and forcing), a sub-box of the mapped box: u + M (box - centre) + R
// in outward interval arithmetic, intersected with the hull.
SearchingArea RestrictedImage(const LinearImage& f, const SearchingArea& box);

// The same enclosure in affine form, for a sub-box S of the mapped box: with
// m_j a double in S_j and r_j >= rad(S_j), every z in S is m + r t with t in
// [-1, 1]^4, so phi(z) lies in the zonogon with centre
// u + sum_j M_j (m_j - centre_j) + R and generators M_j r_j (outward interval
// arithmetic; a component the set does not depend on gives none), met with
// RestrictedImage(f, box).
AffineSet AffineImage(const LinearImage& f, const SearchingArea& box);
