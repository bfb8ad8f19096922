// The sure forms a refutation of each statement rests on.
#pragma once

#include <string>

#include "interval/searching_area.h"

struct RefutationForms {
  const char* name;
  // The witness box surely holds a state that satisfies the Condition.
  bool (*sure_condition)(SearchingArea box);
  // No state of the image (of every state of the witness, for every
  // parameter) satisfies the Consequence. Null for statement 3, which a box
  // of images cannot violate surely.
  bool (*sure_violation)(SearchingArea image);
  // sure_violation also reads the step records in Solutions (Cond4).
  bool reads_steps;
};

// The forms of the statement with this name; null for an unknown name.
const RefutationForms* RefutationFormsOf(const std::string& name);
