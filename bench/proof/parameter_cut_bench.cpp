// Where to cut a box with parameters: boxes examined and wall time of chosen
// statements over a parameter box for several values of ParameterCutBias,
// and with parameters never cut (state cuts only: the statement fails at the
// first small box). Plain program, one line per (statement, rule):
//
//   parameter_cut_bench DAMPING FORCING STATEMENT[,STATEMENT...] [RULE,...] [JOBS]
//
// A RULE is a bias, "state" (state cuts only), "share=S" (bias 1, parts of a
// cut box judged on their inherited set unless its remainder exceeds the
// share S of the restricted image; share=0 maps every box and judges it on
// its own set) or "remap" (every box mapped, hulls only), or several joined
// by "+" (share=0.1+0.5); every rule
// judges what the hull does not settle on the affine set, unless it is
// prefixed "hull:" (hulls only), e.g.
//   parameter_cut_bench 0.1 0.99:1.01 Cond32 0.5,1,2,state,share=0.25,share=0,hull:share=0.25 0
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/cond_cons.h"
#include "flow/flow_map.h"
#include "interval/decimal_enclosure.h"
#include "proof/bisection.h"
#include "proof/box_cut.h"
#include "proof/statement_groups.h"

namespace {

class CountingSink : public BisectionSink {
 public:
  void Examined(const ExaminedBox& e) override {
    ++boxes_;
    if (e.verdict == BoxVerdict::kCut) ++cuts_[e.cut_component];
    maps_ += e.mapped;
    affine_ += e.verdict == BoxVerdict::kAffineHolds;
  }
  long boxes_ = 0;
  long maps_ = 0;
  long affine_ = 0;
  long cuts_[5] = {};
};

std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string item; std::getline(in, item, ',');) out.push_back(item);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: parameter_cut_bench DAMPING FORCING STATEMENTS [BIASES] [JOBS]\n");
    return 2;
  }
  const auto damping = DecimalIntervalEnclosure(argv[1]);
  const auto forcing = DecimalIntervalEnclosure(argv[2]);
  if (!damping || !forcing) return 2;
  const std::vector<std::string> names = Split(argv[3]);
  const std::vector<std::string> biases = Split(argc > 4 ? argv[4] : "0.5,1,2,state");
  const int jobs = argc > 5 ? std::atoi(argv[5]) : 0;
  Init();
  INTERVAL_VECTOR root(4);
  const SearchingArea start = PendulumStartingArea();
  root(1) = start(1);
  root(2) = start(2);
  root(3) = *damping;
  root(4) = *forcing;
  std::printf("| statement | rule | verdict | boxes | maps | affine leaves | cuts x / v / c / A | wall s |\n|---|---|---|---|---|---|---|---|\n");
  for (const StatementGroup& group : StatementGroups()) {
    for (const Statement& s : group.statements) {
      bool chosen = false;
      for (const std::string& n : names) chosen |= n == s.name;
      if (!chosen) continue;
      for (const std::string& named : biases) {
        const bool hull_only = named.rfind("hull:", 0) == 0;
        const std::string bias = hull_only ? named.substr(5) : named;
        const double saved_eps = ParameterEps, saved_bias = ParameterCutBias, saved_share = RemapShare;
        bool inherit = true;
        std::stringstream parts(bias);
        for (std::string part; std::getline(parts, part, '+');) {
          if (part == "remap") {
            inherit = false;
          } else if (part.rfind("share=", 0) == 0) {
            RemapShare = std::atof(part.c_str() + 6);
          } else if (part == "state") {
            ParameterEps = std::numeric_limits<double>::infinity();
            ParameterCutBias = std::numeric_limits<double>::infinity();
          } else {
            ParameterCutBias = std::atof(part.c_str());
          }
        }
        CountingSink sink;
        const auto t0 = std::chrono::steady_clock::now();
        const BoxMap map = inherit ? BoxMap(MapWithParameters, LatestWidening, LatestLinearImage)
                                   : BoxMap(MapWithParameters, LatestWidening);
        StatementPredicates predicates{s.condition, s.consequence};
        if (!hull_only) predicates.affine = AffineFormOf(s.consequence);
        const BisectionResult r = Bisect(map, SearchingArea(root), predicates, 0, jobs, sink);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ParameterEps = saved_eps;
        ParameterCutBias = saved_bias;
        RemapShare = saved_share;
        const std::string rule = std::string(hull_only ? "hulls only, " : "") + bias;
        std::printf("| %s | %s | %s | %ld | %ld | %ld | %ld / %ld / %ld / %ld | %.2f |\n", s.name, rule.c_str(),
                    r == BisectionResult::kProved ? "proved" : r == BisectionResult::kFailed ? "failed" : "stopped",
                    sink.boxes_, sink.maps_, sink.affine_, sink.cuts_[1], sink.cuts_[2], sink.cuts_[3], sink.cuts_[4], wall);
        std::fflush(stdout);
      }
    }
  }
  return 0;
}
