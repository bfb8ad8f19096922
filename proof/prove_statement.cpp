#include "proof/prove_statement.h"

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>

#include "catalogue/figures.h"
#include "draw/draw_io.h"
#include "proof/bisection.h"
#include "proof/progress_line.h"

namespace {

// The Result directory in the working directory; the program does not create it.
const char kResultPrefix[] = "Result/";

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

struct Drawings {
  DrawIO& all_settled;      // every settled box
  DrawIO& condition_boxes;  // settled boxes on which the Condition holds
  DrawIO& images;           // their images
  DrawIO& thinned_images;   // every tenth of their images
};

struct Counts {
  int examined = 0;
  std::size_t max_stack = 0;
  int images = 0;
};

void WriteStatistics(std::ofstream& data, const std::clock_t start, const Counts& counts) {
  // Whole seconds of processor time, truncated (integer division).
  const unsigned long seconds = static_cast<unsigned long>((std::clock() - start) / CLOCKS_PER_SEC);
  data << "CPU time (sec):" << seconds << "\n"
       << "Number of interval:" << counts.examined << "\n"
       << "Maxdepth:" << counts.max_stack << "\n"
       << "\n";
}

// The box that could be settled neither way, its image (which prints as "()"
// when the map gave none) and an empty line.
void ReportFailure(const SearchingArea& box, const SearchingArea& image) {
  std::cout << box << "\n" << image << "\n\n";
}

// Writes what the one-thread proof writes for every examined box: the map's
// report on standard output (its messages on standard error), the settled
// boxes and images into the drawings, the two boxes of a failure.
class StatementOutput : public BisectionSink {
 public:
  StatementOutput(const Drawings& out, const char* name) : out_(out), progress_(name) {}

  void Examined(const ExaminedBox& e) override {
    ++counts_.examined;
    progress_.Update(counts_.examined, e.stack_after);
    std::cout << e.report;
    std::cerr << e.messages;
    switch (e.verdict) {
      case BoxVerdict::kConditionFails:
        out_.all_settled << e.box;
        break;
      case BoxVerdict::kConsequenceHolds:
        DrawWithImage(e.box, e.image);
        break;
      case BoxVerdict::kCut:
        counts_.max_stack = std::max(counts_.max_stack, e.stack_after);
        break;
      case BoxVerdict::kFailed:
        ReportFailure(e.box, e.image);
        break;
    }
  }

  const Counts& counts() const { return counts_; }

 private:
  void DrawWithImage(const SearchingArea& box, const SearchingArea& image) {
    out_.all_settled << box;
    out_.condition_boxes << box;
    out_.images << image;
    if (counts_.images % kThinningStep == kThinningRemainder) out_.thinned_images << image;
    ++counts_.images;
  }

  const Drawings& out_;
  ProgressLine progress_;
  Counts counts_;
};

}  // namespace

bool ProveStatement(FlowMapFunction map, SearchingArea (*starting_area)(), bool (*condition)(SearchingArea),
                    bool (*consequence)(SearchingArea), const char* name, int display) {
  const std::string base = std::string(kResultPrefix) + name;
  std::ofstream data(base + "_dat.txt", std::ios::out | std::ios::trunc);
  if (!data.is_open()) std::cout << "Hiba\n";
  const std::clock_t start_time = std::clock();

  // Each drawing gets its figures before the next one is opened. Locals are
  // destroyed in reverse order, so on every return the drawings close as
  // "3_10.ps", "3.ps", "2.ps", "1.ps".
  DrawIO all_settled((base + "1.ps").c_str());
  DrawStrip(all_settled);
  DrawIO condition_boxes((base + "2.ps").c_str());
  DrawStrip(condition_boxes);
  DrawIO images((base + "3.ps").c_str());
  DrawStripAndTurns(images);
  DrawIO thinned_images((base + "3_10.ps").c_str());
  DrawStripAndTurns(thinned_images);
  const Drawings out{all_settled, condition_boxes, images, thinned_images};

  StatementOutput output(out, name);
  if (Bisect(map, starting_area(), {condition, consequence}, display, 1, output) != BisectionResult::kProved) {
    return false;  // the statistics file stays empty
  }
  WriteStatistics(data, start_time, output.counts());
  data.close();  // before the drawings
  return true;
}
