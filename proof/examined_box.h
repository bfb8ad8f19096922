// What the bisection learnt about one examined box. The bisection delivers
// these in the one-thread depth-first order, whatever the number of workers,
// and everything the proof writes is made from them.
#pragma once

#include <cstddef>
#include <string>

#include "interval/searching_area.h"

enum class BoxVerdict {
  kConditionFails,    // settled: the Condition holds nowhere on the box
  kConsequenceHolds,  // settled: the Condition may hold and the Consequence holds on the image
  kAffineHolds,       // settled so on the image's affine set (not on its hull alone)
  kCut,               // open and not small: halved, both halves examined later
  kFailed,            // open and small: the statement fails here
};

struct ExaminedBox {
  SearchingArea box;
  SearchingArea image;  // empty (Dimension 0) when the map gave none
  BoxVerdict verdict = BoxVerdict::kConditionFails;
  int cut_component = 0;        // kCut: the component halved (1 angle, 2 velocity)
  double cut_value = 0.0;       // kCut: the bound the two halves share
  std::size_t stack_after = 0;  // boxes on the one-thread stack once this box is handled
  bool mapped = true;           // false: judged on an ancestor's set restricted to the box
  std::string report;           // what the map wrote to its report stream
  std::string messages;         // what the map wrote to its message stream
};

// Receives the examined boxes of one statement in order.
class BisectionSink {
 public:
  virtual ~BisectionSink() = default;
  virtual void Examined(const ExaminedBox& examined) = 0;
  // Polled between boxes: true abandons the statement.
  virtual bool StopRequested() const { return false; }
};
