/*
 * Turns the examined boxes of one statement into PostScript figures, in the order in which Add
 * receives them. Prepare makes the text of a box from that box alone, so it can run ahead of Add,
 * which makes any missing text itself and writes to the drawings. Without merging, a box and its
 * image are written at once. With merging, boxes are keyed by the bit patterns of their state
 * bounds, and image hulls grow in memory until Close writes them. Close or Discard therefore comes
 * after the last Add.
 */
#include "proof/statement_drawings.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "catalogue/figures.h"
#include "draw/figure_text.h"

namespace {

// Every thinned-drawing image is the image whose count (from 0) leaves this
// remainder modulo kThinningStep.
constexpr int kThinningStep = 10;
// Images 1, 11, 21 and so on are kept, so a statement with a single image, number 0, adds none to
// the thinned drawing.
constexpr int kThinningRemainder = 1;

// The five quadrilaterals of the strip.
void DrawStrip(DrawIO& out) { out << L << C1 << M << C2 << R; }

// The strip and its copies one turn to the right and one turn to the left.
void DrawStripAndTurns(DrawIO& out) {
  DrawStrip(out);
  out << L1 << C11 << M1 << C21 << R1;
  out << L2 << C12 << M2 << C22 << R2;
}

// Every verdict but a cut and a failure settles the box; all but a failing
// Condition settle it with its image.
bool Settled(BoxVerdict verdict) { return verdict != BoxVerdict::kCut && verdict != BoxVerdict::kFailed; }

bool DrawnWithImage(BoxVerdict verdict) { return Settled(verdict) && verdict != BoxVerdict::kConditionFails; }

// Copying the bytes reads the representation without breaking aliasing rules. Unlike ==, the
// result tells 0.0 from -0.0.
std::uint64_t Bits(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof(bits));
  return bits;
}

// Only components 1 and 2 enter, so parameter components are dropped. The hull also covers a gap:
// [1, 2] and [4, 5] give [1, 5].
SearchingArea Hull(const SearchingArea& a, const SearchingArea& b) {
  return SearchingArea(INTERVAL(std::min(a(1).inf, b(1).inf), std::max(a(1).sup, b(1).sup)),
                       INTERVAL(std::min(a(2).inf, b(2).inf), std::max(a(2).sup, b(2).sup)));
}

}  // namespace

// When not wanted, the four optionals stay empty; wanted() reads this from all_settled_, and the
// other methods return before touching a drawing.
StatementDrawings::StatementDrawings(const std::string& base, bool wanted, bool merge_state_boxes)
    : merge_(merge_state_boxes) {
  if (!wanted) return;
  // Each opened and given its fixed figures before the next is opened.
  all_settled_.emplace((base + "1.ps").c_str());
  DrawStrip(*all_settled_);
  condition_boxes_.emplace((base + "2.ps").c_str());
  DrawStrip(*condition_boxes_);
  images_.emplace((base + "3.ps").c_str());
  DrawStripAndTurns(*images_);
  thinned_images_.emplace((base + "3_10.ps").c_str());
  DrawStripAndTurns(*thinned_images_);
}

void StatementDrawings::Prepare(ExaminedBox& examined) const {
  if (!wanted() || !Settled(examined.verdict)) return;
  // Clearing first keeps a second call from appending the same paths twice.
  examined.prepared_text.clear();
  AppendBoxPath(examined.prepared_text, examined.box);
  // A merged image is the hull of several pieces' images, drawn at the end.
  if (DrawnWithImage(examined.verdict) && !merge_) AppendBoxPath(examined.prepared_text, examined.image);
  examined.prepared = true;
}

void StatementDrawings::Add(const ExaminedBox& examined) {
  if (!wanted() || !Settled(examined.verdict)) return;
  std::string own;
  const std::string* text = &examined.prepared_text;
  if (!examined.prepared) {
    // The argument is const, so the text is made in a local copy holding just the three fields
    // Prepare reads.
    ExaminedBox copy;
    copy.box = examined.box;
    copy.image = examined.image;
    copy.verdict = examined.verdict;
    Prepare(copy);
    own = std::move(copy.prepared_text);
    text = &own;
  }
  // Every path is one line.
  const std::string_view lines(*text);
  // The first line, newline included, is the box; whatever follows is the image, and nothing
  // follows when merging or when the Condition fails.
  const std::size_t box_end = lines.find('\n') + 1;
  const std::string_view box_path = lines.substr(0, box_end);
  if (merge_) {
    AddMerged(examined, box_path);
    return;
  }
  all_settled_->WriteLines(box_path);
  if (!DrawnWithImage(examined.verdict)) return;
  condition_boxes_->WriteLines(box_path);
  AddImage(lines.substr(box_end));
}

void StatementDrawings::AddImage(std::string_view path) {
  images_->WriteLines(path);
  // The counter is tested before it advances, so the first image has number 0. Direct and merged
  // images share this count.
  if (images_drawn_ % kThinningStep == kThinningRemainder) thinned_images_->WriteLines(path);
  ++images_drawn_;
}

// A state box may first settle by a failing Condition and get an image only from a later piece. It
// then enters the first drawing at the earlier piece and the second at the later one, once each,
// which is why the two facts are tracked separately.
void StatementDrawings::AddMerged(const ExaminedBox& examined, std::string_view box_path) {
  Drawn& drawn = drawn_[StateOf(examined.box)];
  if (!drawn.settled) all_settled_->WriteLines(box_path);
  drawn.settled = true;
  if (!DrawnWithImage(examined.verdict)) return;
  if (drawn.image == kNoImage) {
    condition_boxes_->WriteLines(box_path);
    // The size before push_back is the index of the new element. An index, unlike a pointer,
    // survives reallocation of the vector.
    drawn.image = merged_images_.size();
    merged_images_.push_back(examined.image);
  } else {
    merged_images_[drawn.image] = Hull(merged_images_[drawn.image], examined.image);
  }
}

void StatementDrawings::WriteMergedImages() {
  std::string path;
  for (const SearchingArea& image : merged_images_) {
    path.clear();
    AppendBoxPath(path, image);
    AddImage(path);
  }
  // The indices kept in drawn_ refer to this vector, so no merged box may be added after this
  // point.
  merged_images_.clear();
}

bool StatementDrawings::Close() {
  if (!wanted()) return true;
  WriteMergedImages();
  bool ok = thinned_images_->Close();
  // Close stands left of && so that it runs even when an earlier drawing failed; the other way
  // round, the remaining files would not be closed here.
  ok = images_->Close() && ok;
  ok = condition_boxes_->Close() && ok;
  return all_settled_->Close() && ok;
}

void StatementDrawings::Discard() {
  if (!wanted()) return;
  thinned_images_->Discard();
  images_->Discard();
  condition_boxes_->Discard();
  all_settled_->Discard();
}

StatementDrawings::StateBox StatementDrawings::StateOf(const SearchingArea& box) {
  return {{Bits(box(1).inf), Bits(box(1).sup), Bits(box(2).inf), Bits(box(2).sup)}};
}

bool StatementDrawings::StateBox::operator==(const StateBox& other) const {
  return std::equal(std::begin(bits), std::end(bits), std::begin(other.bits));
}

// Reads the same four words as operator==, so equal boxes hash alike. The product wraps modulo
// 2^64, and a collision costs only an extra comparison.
std::size_t StatementDrawings::StateBoxHash::operator()(const StateBox& box) const {
  std::uint64_t h = 0x9e3779b97f4a7c15u;
  for (std::uint64_t b : box.bits) h = (h ^ b) * 0x100000001b3u + (h >> 29);
  return static_cast<std::size_t>(h);
}
