// The four drawings of one statement: 1.ps every settled box, 2.ps the settled
// boxes on which the Condition may hold, 3.ps their images, 3_10.ps every
// tenth of those images; each opens with the fixed figures.
//
// Boxes of a run over a box of parameters are drawn by their state
// components, and a state box settled in several parameter pieces is drawn
// once, at its first piece; its image in 3.ps is the hull of the images of all
// its pieces, so the drawings hold one figure per distinct state box however
// finely the parameters were cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "draw/draw_io.h"
#include "proof/examined_box.h"

class StatementDrawings {
 public:
  // The drawings BASE1.ps, BASE2.ps, BASE3.ps and BASE3_10.ps, none at all
  // when not wanted. merge_state_boxes: boxes carry parameter components.
  StatementDrawings(const std::string& base, bool wanted, bool merge_state_boxes);

  bool wanted() const { return all_settled_.has_value(); }

  // The drawing lines of a settled box, made from the box alone: the box's
  // path and, when it is drawn with its image, the image's path. Thread-safe.
  void Prepare(ExaminedBox& examined) const;
  // Draws the next examined box (boxes come in the bisection's order).
  void Add(const ExaminedBox& examined);

  // Closes in the order "3_10.ps", "3.ps", "2.ps", "1.ps"; true when all four
  // were written completely.
  bool Close();
  void Discard();

 private:
  struct StateBox {
    std::uint64_t bits[4];  // angle and velocity bounds, bit for bit
    bool operator==(const StateBox& other) const;
  };
  struct StateBoxHash {
    std::size_t operator()(const StateBox& box) const;
  };
  // What is drawn of one distinct state box so far.
  struct Drawn {
    bool settled = false;
    std::size_t image = kNoImage;  // its place in merged_images_
  };
  static constexpr std::size_t kNoImage = static_cast<std::size_t>(-1);

  static StateBox StateOf(const SearchingArea& box);
  void AddImage(std::string_view path);
  void AddMerged(const ExaminedBox& examined, std::string_view box_path);
  void WriteMergedImages();

  bool merge_;
  std::optional<DrawIO> all_settled_;      // every settled box
  std::optional<DrawIO> condition_boxes_;  // settled boxes on which the Condition may hold
  std::optional<DrawIO> images_;           // their images
  std::optional<DrawIO> thinned_images_;   // every tenth of their images
  int images_drawn_ = 0;
  std::unordered_map<StateBox, Drawn, StateBoxHash> drawn_;  // merge_ only
  std::vector<SearchingArea> merged_images_;                 // merge_ only: hulls in order of first piece
};
