#include "proof/bisection.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

#include "flow/flow_streams.h"
#include "flow/solution.h"
#include "proof/parallel_bisection.h"

namespace {

// Maps box, keeping what the map writes with the examined box.
SearchingArea MapCapturingText(FlowMapFunction map, const SearchingArea& box, int display, ExaminedBox& out) {
  std::ostringstream report, messages;
  SearchingArea image;
  {
    FlowStreamRedirect redirect(report, messages);
    image = map(box, 1, display);
  }
  out.report = report.str();
  out.messages = messages.str();
  return image;
}

bool Finite(const INTERVAL& x) { return std::isfinite(x.inf) && std::isfinite(x.sup); }

// An image the Consequence may be asked about: two components, every bound a
// finite number.
bool IsEvidence(const SearchingArea& image) {
  return Dimension(image) == 2 && Finite(image(1)) && Finite(image(2));
}

// The one-thread bisection: the reference order of examination.
BisectionResult BisectOnThisThread(const BoxMap& map, SearchingArea start_box, StatementPredicates predicates,
                                   int display, BisectionSink& sink) {
  struct Pending {
    SearchingArea box;
    std::shared_ptr<const LinearImage> form;  // inherited from the latest mapped ancestor
  };
  std::vector<Pending> stack;
  stack.push_back({std::move(start_box), nullptr});
  while (!stack.empty()) {
    if (sink.StopRequested()) return BisectionResult::kStopped;
    Pending next = std::move(stack.back());
    stack.pop_back();
    BoxHalves halves;
    ExaminedBox examined = ExamineBox(map, std::move(next.box), next.form, predicates, display, halves);
    if (examined.verdict == BoxVerdict::kCut) {
      stack.push_back({std::move(halves.lower), halves.form});
      stack.push_back({std::move(halves.upper), halves.form});  // examined next
    }
    examined.stack_after = stack.size();
    sink.Examined(examined);
    if (examined.verdict == BoxVerdict::kFailed) return BisectionResult::kFailed;
  }
  return BisectionResult::kProved;
}

}  // namespace

BoxVerdict JudgeBox(const SearchingArea& box, const SearchingArea& image, StatementPredicates predicates) {
  if (!predicates.condition(box)) return BoxVerdict::kConditionFails;
  if (IsEvidence(image) && predicates.consequence(image)) return BoxVerdict::kConsequenceHolds;
  return IsSmallBox(box) ? BoxVerdict::kFailed : BoxVerdict::kCut;
}

namespace {

// How much each component of box widens the restricted image: as a map's
// widening, from the inherited set's linear part over the box's sides.
Widening RestrictedWidening(const LinearImage& f, const SearchingArea& box) {
  Widening w{};
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < 2; ++i) w[k] = std::max(w[k], std::fabs(f.M[i][k]) * Diam(box(k + 1)));
  }
  return w;
}

// The inherited set's remainder is a large share of the restricted image.
bool RemainderDominates(const LinearImage& f, const SearchingArea& restricted) {
  for (int i = 0; i < 2; ++i) {
    if (!(Diam(f.R[i]) <= RemapShare * Diam(restricted(i + 1)))) return true;
  }
  return false;
}

void Halve(ExaminedBox& examined, const Widening* widening, BoxHalves& halves) {
  if (Dimension(examined.box) == 2) {
    examined.box.Cut(halves.lower, halves.upper);
    examined.cut_component = examined.box.GetMaxDim();
  } else {
    examined.cut_component = ChooseCut(examined.box, widening);
    CutAlong(examined.box, examined.cut_component, halves.lower, halves.upper);
  }
  examined.cut_value = halves.upper(examined.cut_component).inf;
}

// The Consequence holds on the affine form of f restricted to box.
bool HoldsOnAffineSet(const LinearImage& f, const SearchingArea& box, StatementPredicates predicates) {
  if (predicates.affine == nullptr) return false;
  Solutions = f.steps;  // the box test may have emptied them
  return predicates.affine(AffineImage(f, box));
}

// The judgement of a box with parameters on its inherited set, when that
// settles or cuts it; false when it is to be mapped.
bool JudgeOnInheritedSet(const LinearImage& f, StatementPredicates predicates, ExaminedBox& examined,
                         BoxHalves& halves) {
  const SearchingArea restricted = RestrictedImage(f, examined.box);
  if (!predicates.condition(examined.box)) {
    examined.verdict = BoxVerdict::kConditionFails;
  } else {
    Solutions = f.steps;  // the ancestor's records hold every trajectory from the box
    if (IsEvidence(restricted) && predicates.consequence(restricted)) {
      examined.verdict = BoxVerdict::kConsequenceHolds;
    } else if (HoldsOnAffineSet(f, examined.box, predicates)) {
      examined.verdict = BoxVerdict::kAffineHolds;
    } else if (!IsSmallBox(examined.box) && !RemainderDominates(f, restricted)) {
      examined.verdict = BoxVerdict::kCut;
      const Widening widening = RestrictedWidening(f, examined.box);
      Halve(examined, &widening, halves);
    } else {
      return false;
    }
  }
  // Set only when the set decides: a box to be mapped keeps no image, so
  // that a map giving none leaves it without one.
  examined.image = restricted;
  examined.mapped = false;
  return true;
}

}  // namespace

double RemapShare = 0.1;

ExaminedBox ExamineBox(BoxMap map, SearchingArea box, const std::shared_ptr<const LinearImage>& inherited,
                       StatementPredicates predicates, int display, BoxHalves& halves) {
  ExaminedBox examined;
  examined.box = std::move(box);
  const bool with_parameters = Dimension(examined.box) == 4;
  if (with_parameters && inherited != nullptr && JudgeOnInheritedSet(*inherited, predicates, examined, halves)) {
    halves.form = inherited;
    return examined;
  }
  examined.image = MapCapturingText(map.map, examined.box, display, examined);
  const bool image_with_parameters = with_parameters && IsEvidence(examined.image);
  // Taken before the Consequence, which may empty the map's step records.
  std::shared_ptr<const LinearImage> form;
  if (image_with_parameters && map.linear != nullptr) form = std::make_shared<const LinearImage>(map.linear());
  examined.verdict = JudgeBox(examined.box, examined.image, predicates);
  const bool open = examined.verdict == BoxVerdict::kCut || examined.verdict == BoxVerdict::kFailed;
  if (open && form != nullptr && HoldsOnAffineSet(*form, examined.box, predicates)) {
    examined.verdict = BoxVerdict::kAffineHolds;
  }
  if (examined.verdict == BoxVerdict::kCut) {
    Widening widening{};
    if (image_with_parameters && map.widening != nullptr) widening = map.widening();
    Halve(examined, image_with_parameters && map.widening != nullptr ? &widening : nullptr, halves);
    halves.form = std::move(form);
  }
  return examined;
}

ExaminedBox ExamineBox(BoxMap map, SearchingArea box, StatementPredicates predicates, int display,
                       BoxHalves& halves) {
  return ExamineBox(map, std::move(box), nullptr, predicates, display, halves);
}

BisectionResult Bisect(BoxMap map, SearchingArea start_box, StatementPredicates predicates, int display,
                       int jobs, BisectionSink& sink) {
  if (jobs <= 0) jobs = AllCores();
  // The display switch makes the map draw into one fixed file, so it keeps
  // the map on one thread.
  if (jobs == 1 || display != 0) return BisectOnThisThread(map, std::move(start_box), predicates, display, sink);
  return BisectInParallel(map, std::move(start_box), predicates, display, jobs, sink);
}
