/*
 * Finds the affine counterpart of a box Consequence by scanning a fixed table of function pairs
 * for the given address.
 */
#include "catalogue/cond_cons.h"

AffineConsequence AffineFormOf(bool (*consequence)(SearchingArea)) {
  // All entries share the same two pointer types, so a row pairing different statements would
  // still compile and return the wrong test.
  static const struct {
    bool (*box)(SearchingArea);
    AffineConsequence affine;
  } kForms[] = {
      {PendulumConsequence11, PendulumAffineConsequence11}, {PendulumConsequence12, PendulumAffineConsequence12},
      {PendulumConsequence13, PendulumAffineConsequence13}, {PendulumConsequence21, PendulumAffineConsequence21},
      {PendulumConsequence22, PendulumAffineConsequence22}, {PendulumConsequence23, PendulumAffineConsequence23},
      {PendulumConsequence31, PendulumAffineConsequence31}, {PendulumConsequence32, PendulumAffineConsequence32},
      {PendulumConsequence33, PendulumAffineConsequence33}, {PendulumConsequence4, PendulumAffineConsequence4},
  };
  for (const auto& form : kForms) {
    // Matches by address alone: a wrapper around PendulumConsequence11 finds no row and yields
    // null.
    if (form.box == consequence) return form.affine;
  }
  return nullptr;
}
