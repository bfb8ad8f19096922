// Refutations: a statement shown false for every parameter of a box.
//
// A witness is a thin box X of states that surely holds a state satisfying
// the statement's Condition, and whose image under the period map, enclosed
// for every state of X and every (c, A) of the box, surely holds no state
// satisfying the Consequence. Then for every (c, A) the state of X on which
// the Condition holds is a counterexample: the statement is false for every
// parameter of the box. The image is enclosed by the same validated flow map,
// and the sure tests use the same figures and outward rounding, as a proof.
#pragma once

#include <string>

#include "flow/pendulum_parameters.h"
#include "interval/searching_area.h"

struct Refutation {
  bool found = false;
  SearchingArea witness;  // the state box (angle, velocity)
  SearchingArea image;    // its image for every parameter of the box (the hull over the pieces)
};

// Verifies a witness: the sure Condition on it, its image by the validated
// map over the whole parameter box, the sure violation of the Consequence on
// that image (for Cond4 with the map's step records). An image too wide for
// that is tried again on the two halves of the box (cut in the parameter that
// widens it more), a few levels deep: the witness must hold on every piece.
// Statement 3 and unknown names are never refuted. Uses the calling thread's
// flow map (Init first); writes nothing.
Refutation VerifyWitness(const std::string& statement, const SearchingArea& witness,
                         const PendulumParameters& parameters);

// The two halves of the parameter box, cut at the midpoint of the damping
// (or else of the forcing); together they are the box, and both hold the
// midpoint.
void HalveParameters(const PendulumParameters& p, bool damping, PendulumParameters& lower,
                     PendulumParameters& upper);

// Looks for a witness and verifies it: the deepest violations found without
// rigour at the centre of the parameter box (see witness_search.h), from the
// sampled Condition set and the centre of `hint` (the open box where the
// proof stopped; may be null), tried in turn over the whole box.
Refutation RefuteStatement(const std::string& statement, const PendulumParameters& parameters,
                           const SearchingArea* hint);
