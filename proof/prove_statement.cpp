#include "proof/prove_statement.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>

#include "catalogue/cond_cons.h"
#include "catalogue/figures.h"
#include "draw/draw_io.h"
#include "draw/result_file.h"
#include "proof/bisection.h"
#include "proof/certificate_writer.h"
#include "proof/interrupt.h"
#include "proof/parameter_text.h"
#include "proof/refutation.h"
#include "proof/refutation_certificate.h"

namespace {

// Every thinned-drawing image is the image of the settled box whose image
// count (from 0) leaves this remainder modulo kThinningStep.
constexpr int kThinningStep = 10;
constexpr int kThinningRemainder = 1;

// The five quadrilaterals of the strip.
void DrawStrip(DrawIO& out) { out << L << C1 << M << C2 << R; }

// The strip and its copies one turn to the right and one turn to the left.
void DrawStripAndTurns(DrawIO& out) {
  DrawStrip(out);
  out << L1 << C11 << M1 << C21 << R1;
  out << L2 << C12 << M2 << C22 << R2;
}

// The four drawings of one statement, each opened and given its fixed figures
// before the next is opened; none at all when they are not wanted.
struct Drawings {
  Drawings(const std::string& base, bool wanted) {
    if (!wanted) return;
    all_settled.emplace((base + "1.ps").c_str());
    DrawStrip(*all_settled);
    condition_boxes.emplace((base + "2.ps").c_str());
    DrawStrip(*condition_boxes);
    images.emplace((base + "3.ps").c_str());
    DrawStripAndTurns(*images);
    thinned_images.emplace((base + "3_10.ps").c_str());
    DrawStripAndTurns(*thinned_images);
  }

  bool wanted() const { return all_settled.has_value(); }

  // Closes in the order "3_10.ps", "3.ps", "2.ps", "1.ps"; true when all four
  // were written completely.
  bool Close() {
    if (!wanted()) return true;
    bool ok = thinned_images->Close();
    ok = images->Close() && ok;
    ok = condition_boxes->Close() && ok;
    return all_settled->Close() && ok;
  }

  void Discard() {
    if (!wanted()) return;
    thinned_images->Discard();
    images->Discard();
    condition_boxes->Discard();
    all_settled->Discard();
  }

  std::optional<DrawIO> all_settled;      // every settled box
  std::optional<DrawIO> condition_boxes;  // settled boxes on which the Condition holds
  std::optional<DrawIO> images;           // their images
  std::optional<DrawIO> thinned_images;   // every tenth of their images
};

double Area(const SearchingArea& box) { return (box(1).sup - box(1).inf) * (box(2).sup - box(2).inf); }

double SteadyNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The box that could be settled neither way, its image (which prints as "()"
// when the map gave none) and an empty line.
void ReportFailure(const SearchingArea& box, const SearchingArea& image) {
  std::cout << box << "\n" << image << "\n\n";
}

// Writes what the one-thread proof writes for every examined box: the map's
// report on standard output and its messages to the message stream, the
// settled boxes and images into the drawings, the certificate record, the two
// boxes of a failure.
class StatementOutput : public BisectionSink {
 public:
  StatementOutput(Drawings& out, const RunSettings& settings, const char* name, const SearchingArea& root)
      : out_(out),
        settings_(settings),
        messages_(settings.messages ? *settings.messages : std::cerr),
        certificate_(name, root),
        root_area_(Area(root)) {}

  void Examined(const ExaminedBox& e) override {
    ++examined_;
    if (settings_.reports) std::cout << e.report;
    messages_ << e.messages;
    certificate_.Add(e);
    switch (e.verdict) {
      case BoxVerdict::kConditionFails:
        if (out_.wanted()) *out_.all_settled << e.box;
        Settled(e.box);
        break;
      case BoxVerdict::kConsequenceHolds:
      case BoxVerdict::kAffineHolds:
        DrawWithImage(e.box, e.image);
        Settled(e.box);
        break;
      case BoxVerdict::kCut:
        max_stack_ = std::max(max_stack_, e.stack_after);
        break;
      case BoxVerdict::kFailed:
        if (settings_.console) ReportFailure(e.box, e.image);
        failed_box_ = e.box;
        break;
    }
    if (settings_.observer) settings_.observer->Progress(examined_, root_area_ > 0 ? settled_area_ / root_area_ : 0);
  }

  bool StopRequested() const override { return InterruptSignal() != 0; }

  void CountsInto(StatementOutcome& outcome) const {
    outcome.examined = examined_;
    outcome.settled = settled_;
    outcome.max_stack = max_stack_;
    outcome.failed_box = failed_box_;
  }
  const CertificateWriter& certificate() const { return certificate_; }

 private:
  // A box cut in a parameter is drawn once per parameter piece: the drawings
  // show the state plane.
  void DrawWithImage(const SearchingArea& box, const SearchingArea& image) {
    if (!out_.wanted()) return;
    *out_.all_settled << box;
    *out_.condition_boxes << box;
    *out_.images << image;
    if (images_ % kThinningStep == kThinningRemainder) *out_.thinned_images << image;
    ++images_;
  }

  void Settled(const SearchingArea& box) {
    ++settled_;
    settled_area_ += Area(box);
  }

  Drawings& out_;
  const RunSettings& settings_;
  std::ostream& messages_;
  CertificateWriter certificate_;
  double root_area_;
  double settled_area_ = 0.0;
  long examined_ = 0;
  long settled_ = 0;
  std::size_t max_stack_ = 0;
  int images_ = 0;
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
  if (IsDefault(parameters)) return state;
  INTERVAL_VECTOR root(4);
  root(1) = state(1);
  root(2) = state(2);
  root(3) = parameters.damping;
  root(4) = parameters.forcing;
  return SearchingArea(root);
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
  Drawings out(base, settings.drawings);

  if (predicates.affine == nullptr) predicates.affine = AffineFormOf(predicates.consequence);
  const SearchingArea root = RootBox(starting_area, settings.parameters);
  StatementOutput output(out, settings, name, root);
  const BisectionResult result = Bisect(map, root, predicates, display, settings.jobs, output);
  output.CountsInto(outcome);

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
