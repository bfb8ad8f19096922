// The depth-first bisection of one statement: every box is mapped, the
// Condition tested on the box and the Consequence on its image; an open box is
// halved along its widest side until every box is settled or an open box is
// small.
#pragma once

#include <memory>

#include "flow/linear_image.h"
#include "geometry/affine_set.h"
#include "interval/searching_area.h"
#include "proof/box_cut.h"
#include "proof/examined_box.h"

using FlowMapFunction = SearchingArea (*)(SearchingArea box, int param, int display);

// The time map of the bisection. Boxes with parameters (four components) need
// widening too: how much each component widened the image of the latest map on
// the calling thread, which decides where an open box is cut; and, when
// given, linear: the latest map's final set as an enclosure of the images of
// sub-boxes, which lets the parts of a cut box be judged without mapping
// them again (see ExamineBox).
struct BoxMap {
  BoxMap(FlowMapFunction m) : map(m) {}  // NOLINT: a plain map serves state boxes
  BoxMap(FlowMapFunction m, Widening (*w)()) : map(m), widening(w) {}
  BoxMap(FlowMapFunction m, Widening (*w)(), LinearImage (*l)()) : map(m), widening(w), linear(l) {}
  FlowMapFunction map;
  Widening (*widening)() = nullptr;
  LinearImage (*linear)() = nullptr;
};

// A part of a box with parameters is mapped again only when the remainder of
// the set it inherited makes up more than this share of its restricted image
// in some component (a new map would then be markedly tighter), or when it is
// small; otherwise the restricted image judges it.
extern double RemapShare;

// consequence judges an image's hull; affine, when given, the affine set of
// an image with parameters that the hull does not settle (with the map's step
// records in Solutions).
struct StatementPredicates {
  bool (*condition)(SearchingArea);
  bool (*consequence)(SearchingArea);
  bool (*affine)(const AffineSet&) = nullptr;
};

enum class BisectionResult { kProved, kFailed, kStopped };

// Examines start_box and its descendants in last-in-first-out order (the upper
// half of a cut box next), mapping each with map(box, 1, display), and hands
// every examined box to sink. Stops at the first small open box (kFailed) or
// when the sink asks (kStopped).
//
// jobs is the number of threads that map: 1 runs everything on the calling
// thread; more map boxes concurrently (see parallel_bisection.h); 0 or less
// uses every core. Whatever jobs is, the sink is called on the calling thread
// with the same boxes in the same order, and the result is the same. With more
// than one job, map and the predicates are called from several threads at
// once; each of those threads has called Init before its first map.
BisectionResult Bisect(BoxMap map, SearchingArea start_box, StatementPredicates predicates, int display,
                       int jobs, BisectionSink& sink);

// The verdict on one box from its Condition and its image. A box without an
// image, or with an image that has a bound which is not a finite number, is
// open whenever its Condition holds: such an image is no evidence for the
// Consequence. An open box fails when it is small (IsSmallBox).
BoxVerdict JudgeBox(const SearchingArea& box, const SearchingArea& image, StatementPredicates predicates);

// The two halves of a box that is to be cut, and the set of the latest map
// among the box and its ancestors, which both halves inherit (null for state
// boxes and for maps that give none).
struct BoxHalves {
  SearchingArea lower, upper;
  std::shared_ptr<const LinearImage> form;
};

// One step of the bisection on box: maps it (keeping the map's text), judges
// it and, when it is to be cut, halves it into halves. Everything of the
// result but stack_after, which depends on the boxes still waiting.
//
// A box with parameters that inherited a set (from the map of an ancestor)
// is first judged on the set restricted to it, without a map: its Condition
// on the box, its Consequence on the restricted image with the ancestor's
// step records, which hold every trajectory from the box, and, when that does
// not settle it, on the affine form of the restricted set. Settled so, or cut
// so (see RemapShare), it is not mapped, and its halves inherit the same set.
// A mapped box with parameters whose hull does not settle its Consequence is
// judged on the affine set of its own map likewise.
ExaminedBox ExamineBox(BoxMap map, SearchingArea box, const std::shared_ptr<const LinearImage>& inherited,
                       StatementPredicates predicates, int display, BoxHalves& halves);
ExaminedBox ExamineBox(BoxMap map, SearchingArea box, StatementPredicates predicates, int display,
                       BoxHalves& halves);
