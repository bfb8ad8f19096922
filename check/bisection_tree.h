// Rebuilds the boxes of a certificate's bisection tree and checks that they
// tile the starting box.
#pragma once

#include <string>
#include <vector>

#include "check/certificate.h"

namespace check {

struct Leaf {
  int line = 0;
  DoubleBox box{0, 0, 0, 0};
  Claim claim = Claim::Condition;
};

struct TreeResult {
  bool ok = false;
  std::vector<Leaf> leaves;
  int cuts = 0;
  // When !ok: the offending line, why, and the box of that record if it has one.
  int error_line = 0;
  std::string error;
  bool has_box = false;
  DoubleBox box{0, 0, 0, 0};
};

// The root must be the starting box; every cut must split its box at a value
// strictly inside it; the records must form exactly one complete tree in
// pre-order (upper half first) and their number must match the end line.
// Then the leaves tile the starting box, each box appearing once.
TreeResult WalkTree(const Certificate& certificate);

}  // namespace check
