// The statements' starting box, Conditions and Consequences.
#pragma once

#include "geometry/affine_set.h"
#include "interval/searching_area.h"

SearchingArea PendulumStartingArea();

// False rules the whole box out; true says only that it may hold a relevant state, so a caller may
// skip a box on false alone.
bool PendulumCondition11(SearchingArea box);
bool PendulumCondition12(SearchingArea box);
bool PendulumCondition13(SearchingArea box);
bool PendulumCondition21(SearchingArea box);
bool PendulumCondition22(SearchingArea box);
bool PendulumCondition23(SearchingArea box);
bool PendulumCondition31(SearchingArea box);
bool PendulumCondition32(SearchingArea box);
bool PendulumCondition33(SearchingArea box);
bool PendulumCondition4(SearchingArea box);

bool PendulumConsequence11(SearchingArea image);
bool PendulumConsequence12(SearchingArea image);
bool PendulumConsequence13(SearchingArea image);
bool PendulumConsequence21(SearchingArea image);
bool PendulumConsequence22(SearchingArea image);
bool PendulumConsequence23(SearchingArea image);
bool PendulumConsequence31(SearchingArea image);
bool PendulumConsequence32(SearchingArea image);
bool PendulumConsequence33(SearchingArea image);
// Reads the step records in Solutions and clears them before returning: integrate again before
// each call, since with no records every finite image passes.
bool PendulumConsequence4(SearchingArea image);

// The Consequences on an affine image of a box (geometry/affine_set.h):
// each is true only when its Consequence holds on every point of the set.
// PendulumAffineConsequence4 reads the map's step records from Solutions.
bool PendulumAffineConsequence11(const AffineSet& image);
bool PendulumAffineConsequence12(const AffineSet& image);
bool PendulumAffineConsequence13(const AffineSet& image);
bool PendulumAffineConsequence21(const AffineSet& image);
bool PendulumAffineConsequence22(const AffineSet& image);
bool PendulumAffineConsequence23(const AffineSet& image);
bool PendulumAffineConsequence31(const AffineSet& image);
bool PendulumAffineConsequence32(const AffineSet& image);
bool PendulumAffineConsequence33(const AffineSet& image);
bool PendulumAffineConsequence4(const AffineSet& image);

using AffineConsequence = bool (*)(const AffineSet&);
// The affine form of one of the ten Consequences above; null for any other
// function.
AffineConsequence AffineFormOf(bool (*consequence)(SearchingArea));
