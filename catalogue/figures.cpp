// Definitions in initialisation order: every initialiser reads only globals
// defined above it in this file, which C++ initialises first.
#include "catalogue/figures.h"

INTERVAL Ax(1.0), Ay(-0.985);
INTERVAL Dx(1.226), Dy(-1.35);
INTERVAL Bx(3.8), By(1.258);
INTERVAL Cx(4.412), Cy(1.202);
INTERVAL A2x(1.97), A2y(-0.208);
INTERVAL D2x(2.266), D2y(-0.516);
INTERVAL B2x(3.197), B2y(0.775);
INTERVAL C2x(3.398), C2y(0.389);
INTERVAL A3x(2.436), A3y(0.166);
INTERVAL D3x(2.758), D3y(-0.123);
INTERVAL B3x(2.481), B3y(0.201);
INTERVAL C3x(2.796), C3y(-0.092);

INTERVAL Ox = B2x;
INTERVAL Oy = 1.0 + B2y;
INTERVAL Vx(7.5);
INTERVAL Vy(2.0);
INTERVAL Ux = D2x;
INTERVAL Uy = D2y - 1.0;
INTERVAL Px = 0.2 + D2x;
INTERVAL Py = D2y;

Parallelogram L{Ax, Ay, A2x, A2y, D2x, D2y, Dx, Dy};
Parallelogram C1{A2x, A2y, A3x, A3y, D3x, D3y, D2x, D2y};
Parallelogram M{A3x, A3y, B3x, B3y, C3x, C3y, D3x, D3y};
Parallelogram C2{B3x, B3y, B2x, B2y, C2x, C2y, C3x, C3y};
Parallelogram R{B2x, B2y, Bx, By, Cx, Cy, C2x, C2y};

INTERVAL a(1.0);
INTERVAL Pi2 = 8.0 * ArcTan(a);

namespace {

// The quadrilateral with every corner x moved by dx (corner order A, B, C, D).
Parallelogram MovedBy(const Parallelogram& q, const INTERVAL& dx) {
  return Parallelogram{q.Ax + dx, q.Ay, q.Bx + dx, q.By, q.Cx + dx, q.Cy, q.Dx + dx, q.Dy};
}

// The same, moved by -dx: each corner x minus dx.
Parallelogram MovedBack(const Parallelogram& q, const INTERVAL& dx) {
  return Parallelogram{q.Ax - dx, q.Ay, q.Bx - dx, q.By, q.Cx - dx, q.Cy, q.Dx - dx, q.Dy};
}

}  // namespace

Parallelogram L1 = MovedBy(L, Pi2);
Parallelogram C11 = MovedBy(C1, Pi2);
Parallelogram M1 = MovedBy(M, Pi2);
Parallelogram C21 = MovedBy(C2, Pi2);
Parallelogram R1 = MovedBy(R, Pi2);

Parallelogram L2 = MovedBack(L, Pi2);
Parallelogram C12 = MovedBack(C1, Pi2);
Parallelogram M2 = MovedBack(M, Pi2);
Parallelogram C22 = MovedBack(C2, Pi2);
Parallelogram R2 = MovedBack(R, Pi2);
