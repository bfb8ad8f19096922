#include "proof/bisection.h"

#include <sstream>
#include <utility>
#include <vector>

#include "flow/flow_streams.h"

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

}  // namespace

BoxVerdict JudgeBox(const SearchingArea& box, const SearchingArea& image, StatementPredicates predicates) {
  if (!predicates.condition(box)) return BoxVerdict::kConditionFails;
  const bool has_image = Dimension(image) == 2;
  if (has_image && predicates.consequence(image)) return BoxVerdict::kConsequenceHolds;
  return box.Small() ? BoxVerdict::kFailed : BoxVerdict::kCut;
}

BisectionResult Bisect(FlowMapFunction map, SearchingArea start_box, StatementPredicates predicates, int display,
                       BisectionSink& sink) {
  std::vector<SearchingArea> stack;
  stack.push_back(std::move(start_box));
  while (!stack.empty()) {
    if (sink.StopRequested()) return BisectionResult::kStopped;
    ExaminedBox examined;
    examined.box = std::move(stack.back());
    stack.pop_back();
    examined.image = MapCapturingText(map, examined.box, display, examined);
    examined.verdict = JudgeBox(examined.box, examined.image, predicates);
    if (examined.verdict == BoxVerdict::kCut) {
      SearchingArea lower, upper;
      examined.box.Cut(lower, upper);
      examined.cut_component = examined.box.GetMaxDim();
      examined.cut_value = upper(examined.cut_component).inf;
      stack.push_back(std::move(lower));
      stack.push_back(std::move(upper));  // examined next
    }
    examined.stack_after = stack.size();
    sink.Examined(examined);
    if (examined.verdict == BoxVerdict::kFailed) return BisectionResult::kFailed;
  }
  return BisectionResult::kProved;
}
