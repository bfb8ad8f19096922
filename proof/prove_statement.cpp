#include "proof/prove_statement.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>

#include "catalogue/cond_cons.h"
#include "catalogue/figures.h"
#include "draw/result_file.h"
#include "proof/bisection.h"
#include "proof/certificate_writer.h"
#include "proof/interrupt.h"
#include "proof/parameter_area.h"
#include "proof/parameter_text.h"
#include "proof/refutation.h"
#include "proof/refutation_certificate.h"
#include "proof/statement_drawings.h"

namespace {

// The share of root that box covers: the product over the components of
// their widths' ratios (components of zero width in root count as 1).
double Share(const SearchingArea& box, const SearchingArea& root) {
  double share = 1.0;
  for (int k = 1; k <= Dimension(root); ++k) {
    const double width = root(k).sup - root(k).inf;
    if (width > 0) share *= (box(k).sup - box(k).inf) / width;
  }
  return share;
}

double SteadyNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The box that could be settled neither way, its image (which prints as "()"
// when the map gave none) and an empty line.
void ReportFailure(const SearchingArea& box, const SearchingArea& image) {
  std::cout << box << "\n" << image << "\n\n";
}

// How the integrations of a run over a box of parameters went, reported on
// standard output in place of their reports (one per integrated box): the
// number of boxes integrated and of those that stopped short ("Eroor").
struct IntegrationCounts {
  long integrated = 0;
  long stopped_short = 0;

  void Add(const ExaminedBox& e) {
    if (!e.mapped) return;
    ++integrated;
    if (Dimension(e.image) == 0) ++stopped_short;
  }
};

void ReportIntegrations(const char* name, long examined, const IntegrationCounts& counts) {
  std::cout << name << ": " << examined << " boxes examined, " << counts.integrated << " of them integrated ("
            << counts.stopped_short << " stopped short: Eroor), the others judged on the set of an integrated ancestor\n";
}

// Writes what the one-thread proof writes for every examined box: the map's
// report on standard output (in a run over a box of parameters only their
// count) and its messages to the message stream, the settled boxes and images
// into the drawings, the certificate record, the two boxes of a failure.
class StatementOutput : public BisectionSink {
 public:
  StatementOutput(StatementDrawings& out, const RunSettings& settings, const char* name, const SearchingArea& root)
      : out_(out),
        settings_(settings),
        messages_(settings.messages ? *settings.messages : std::cerr),
        certificate_(name, root),
        root_(root),
        per_box_reports_(settings.reports && IsDefault(settings.parameters)) {}

  void Prepare(ExaminedBox& e) const override { out_.Prepare(e); }

  void Examined(const ExaminedBox& e) override {
    ++examined_;
    if (per_box_reports_) std::cout << e.report;
    integrations_.Add(e);
    messages_ << e.messages;
    certificate_.Add(e);
    out_.Add(e);
    if (e.verdict == BoxVerdict::kCut) {
      max_stack_ = std::max(max_stack_, e.stack_after);
    } else if (e.verdict == BoxVerdict::kFailed) {
      if (settings_.console) ReportFailure(e.box, e.image);
      failed_box_ = e.box;
    } else {  // every other verdict settles the box
      ++settled_;
      settled_share_ += Share(e.box, root_);
    }
    if (settings_.observer) settings_.observer->Progress(examined_, settled_share_);
  }

  bool StopRequested() const override { return InterruptSignal() != 0; }

  // The summary of the integrations when their reports were not written.
  void ReportIntegrationsIfSummarised(const char* name) const {
    if (settings_.reports && !per_box_reports_) ReportIntegrations(name, examined_, integrations_);
  }

  void CountsInto(StatementOutcome& outcome) const {
    outcome.examined = examined_;
    outcome.settled = settled_;
    outcome.max_stack = max_stack_;
    outcome.failed_box = failed_box_;
  }
  const CertificateWriter& certificate() const { return certificate_; }

 private:
  StatementDrawings& out_;
  const RunSettings& settings_;
  std::ostream& messages_;
  CertificateWriter certificate_;
  const SearchingArea root_;
  const bool per_box_reports_;
  IntegrationCounts integrations_;
  double settled_share_ = 0.0;
  long examined_ = 0;
  long settled_ = 0;
  std::size_t max_stack_ = 0;
  SearchingArea failed_box_;
};

void WriteStatistics(std::ostream& data, const std::clock_t start, const StatementOutcome& counts,
                     const PendulumParameters& parameters) {
  // Whole seconds of processor time, truncated (integer division).
  const unsigned long seconds = static_cast<unsigned long>((std::clock() - start) / CLOCKS_PER_SEC);
  data << "CPU time (sec):" << seconds << "\n"
       << "Number of interval:" << counts.examined << "\n"
       << "Maxdepth:" << counts.max_stack << "\n";
  if (!IsDefault(parameters)) data << "Parameters:" << ParameterBoxText(parameters) << "\n";
  data << "\n";
}

// The starting box, times the parameter box unless it is the default.
SearchingArea RootBox(SearchingArea (*starting_area)(), const PendulumParameters& parameters) {
  const SearchingArea state = starting_area();
  return IsDefault(parameters) ? state : WithParameters(state, parameters);
}

// After a failure: a refutation with its certificate, or undecided; on
// standard output when the run has a console.
void LookForRefutation(const char* name, const RunSettings& settings, StatementOutcome& outcome) {
  const SearchingArea hint = outcome.failed_box;
  const Refutation r = RefuteStatement(name, settings.parameters, Dimension(hint) >= 2 ? &hint : nullptr);
  if (!r.found) {
    outcome.refutation = RefutationResult::kUndecided;
    if (settings.console) std::cout << name << " is undecided for" << ParameterBoxText(settings.parameters) << "\n\n";
    return;
  }
  outcome.refutation = RefutationResult::kRefuted;
  outcome.witness = r.witness;
  outcome.files_complete =
      WriteRefutationCertificate(settings.result_dir, name, settings.parameters, r.witness) && outcome.files_complete;
  if (settings.console) {
    std::cout << name << " is false for every" << ParameterBoxText(settings.parameters) << ": witness "
              << r.witness << ", its image " << r.image << "\n\n";
  }
}

bool WriteCertificate(const std::string& path, const CertificateWriter& certificate) {
  ResultFile file(path);
  file << certificate.Text();
  return file.Commit();
}

}  // namespace

StatementOutcome ProveStatement(BoxMap map, SearchingArea (*starting_area)(),
                                StatementPredicates predicates, const char* name, int display,
                                const RunSettings& settings) {
  StatementOutcome outcome;
  outcome.name = name;
  if (settings.observer) settings.observer->Started(name);
  const std::string base = settings.result_dir + "/" + name;
  const double wall_start = SteadyNow();
  ResultFile data(base + "_dat.txt");
  const std::clock_t start_time = std::clock();
  StatementDrawings out(base, settings.drawings, !IsDefault(settings.parameters));

  if (predicates.affine == nullptr) predicates.affine = AffineFormOf(predicates.consequence);
  const SearchingArea root = RootBox(starting_area, settings.parameters);
  StatementOutput output(out, settings, name, root);
  const BisectionResult result = Bisect(map, root, predicates, display, settings.jobs, output);
  output.CountsInto(outcome);
  if (result != BisectionResult::kStopped) output.ReportIntegrationsIfSummarised(name);

  switch (result) {
    case BisectionResult::kStopped:
      outcome.verdict = StatementVerdict::kInterrupted;
      data.Discard();
      out.Discard();
      break;
    case BisectionResult::kFailed:
      outcome.verdict = StatementVerdict::kFailed;
      outcome.files_complete = data.Commit();  // empty
      outcome.files_complete = out.Close() && outcome.files_complete;
      std::remove((base + ".cert").c_str());  // an earlier run's certificate would not belong to this run
      std::remove((base + ".refutation").c_str());
      if (settings.refute) LookForRefutation(name, settings, outcome);
      break;
    case BisectionResult::kProved:
      outcome.verdict = StatementVerdict::kProved;
      WriteStatistics(data, start_time, outcome, settings.parameters);
      outcome.files_complete = data.Commit();  // before the drawings
      outcome.files_complete = out.Close() && outcome.files_complete;
      outcome.files_complete = WriteCertificate(base + ".cert", output.certificate()) && outcome.files_complete;
      std::remove((base + ".refutation").c_str());
      break;
  }
  outcome.cpu_seconds = static_cast<double>(std::clock() - start_time) / CLOCKS_PER_SEC;
  outcome.wall_seconds = SteadyNow() - wall_start;
  if (settings.observer) settings.observer->Finished(outcome);
  return outcome;
}

bool ProveStatement(BoxMap map, SearchingArea (*starting_area)(), bool (*condition)(SearchingArea),
                    bool (*consequence)(SearchingArea), const char* name, int display) {
  return ProveStatement(map, starting_area, {condition, consequence}, name, display, CurrentRunSettings()).proved();
}
