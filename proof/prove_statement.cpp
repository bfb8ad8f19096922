#include "proof/prove_statement.h"

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/figures.h"
#include "draw/draw_io.h"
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

void DrawSettled(const Drawings& out, const SearchingArea& box, const SearchingArea& image, bool has_image,
                 bool (*condition)(SearchingArea), Counts& counts) {
  out.all_settled << box;
  // A pure Condition repeats its first answer, which held only with an image;
  // has_image merely keeps a missing image out of the drawings.
  if (!condition(box) || !has_image) return;
  out.condition_boxes << box;
  out.images << image;
  if (counts.images % kThinningStep == kThinningRemainder) out.thinned_images << image;
  ++counts.images;
}

// Runs the work stack to its end. False as soon as an open box is small.
bool Bisect(FlowMapFunction map, SearchingArea start_box, bool (*condition)(SearchingArea),
            bool (*consequence)(SearchingArea), int display, const Drawings& out, ProgressLine& progress,
            Counts& counts) {
  std::vector<SearchingArea> stack;
  stack.push_back(std::move(start_box));
  while (!stack.empty()) {
    ++counts.examined;
    SearchingArea box = std::move(stack.back());
    stack.pop_back();
    progress.Update(counts.examined, stack.size());

    const SearchingArea image = map(box, 1, display);
    // The map returns an empty box when the integration stopped short. With no
    // image there is nothing the Consequence could establish, so such a box is
    // open whenever its Condition holds.
    const bool has_image = Dimension(image) == 2;
    const bool open = condition(box) && (!has_image || !consequence(image));
    if (!open) {
      DrawSettled(out, box, image, has_image, condition, counts);
      continue;
    }
    if (box.Small()) {
      ReportFailure(box, image);
      return false;
    }
    SearchingArea lower, upper;
    box.Cut(lower, upper);
    stack.push_back(std::move(lower));
    stack.push_back(std::move(upper));  // examined next
    counts.max_stack = std::max(counts.max_stack, stack.size());
  }
  return true;
}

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

  Counts counts;
  ProgressLine progress(name);
  if (!Bisect(map, starting_area(), condition, consequence, display, out, progress, counts)) {
    return false;  // the statistics file stays empty
  }
  WriteStatistics(data, start_time, counts);
  data.close();  // before the drawings
  return true;
}
