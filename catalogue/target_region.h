// The regions statements 1 and 2 send the image into: half-planes H1 to H5,
// each the open side right of its directed line. A state lies in the region
// when it lies in H1 and H2 (moved by k1 turns) and in H3 and H4, or in H5
// (moved by k2 turns).
#pragma once

#include "geometry/half_plane.h"

struct TargetRegion {
  HalfPlane h1, h2, h3, h4, h5;
};

// Statement 1: left of D2 and of B2 (D2->U, O->B2); then right of P (P'->P)
// and below the line P->V, or else right of V (V->V').
TargetRegion RegionOfStatement1();

// Statement 2: right of D2 and of B2 (U->D2, B2->O); then left of V (V'->V)
// and above the line V->P, or else left of P (P->P').
TargetRegion RegionOfStatement2();
