#include "proof/bisection.h"

#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

#include "flow/flow_streams.h"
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
  std::vector<SearchingArea> stack;
  stack.push_back(std::move(start_box));
  while (!stack.empty()) {
    if (sink.StopRequested()) return BisectionResult::kStopped;
    SearchingArea box = std::move(stack.back());
    stack.pop_back();
    BoxHalves halves;
    ExaminedBox examined = ExamineBox(map, std::move(box), predicates, display, halves);
    if (examined.verdict == BoxVerdict::kCut) {
      stack.push_back(std::move(halves.lower));
      stack.push_back(std::move(halves.upper));  // examined next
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

ExaminedBox ExamineBox(BoxMap map, SearchingArea box, StatementPredicates predicates, int display,
                       BoxHalves& halves) {
  ExaminedBox examined;
  examined.box = std::move(box);
  examined.image = MapCapturingText(map.map, examined.box, display, examined);
  examined.verdict = JudgeBox(examined.box, examined.image, predicates);
  if (examined.verdict == BoxVerdict::kCut) {
    if (Dimension(examined.box) == 2) {
      examined.box.Cut(halves.lower, halves.upper);
      examined.cut_component = examined.box.GetMaxDim();
    } else {
      Widening widening{};
      const bool has_widening = map.widening != nullptr && IsEvidence(examined.image);
      if (has_widening) widening = map.widening();
      examined.cut_component = ChooseCut(examined.box, has_widening ? &widening : nullptr);
      CutAlong(examined.box, examined.cut_component, halves.lower, halves.upper);
    }
    examined.cut_value = halves.upper(examined.cut_component).inf;
  }
  return examined;
}

BisectionResult Bisect(BoxMap map, SearchingArea start_box, StatementPredicates predicates, int display,
                       int jobs, BisectionSink& sink) {
  if (jobs <= 0) jobs = AllCores();
  // The display switch makes the map draw into one fixed file, so it keeps
  // the map on one thread.
  if (jobs == 1 || display != 0) return BisectOnThisThread(map, std::move(start_box), predicates, display, sink);
  return BisectInParallel(map, std::move(start_box), predicates, display, jobs, sink);
}
