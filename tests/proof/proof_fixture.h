// Shared by the driver tests: a scratch working directory with a Result
// folder, and readers for the files one statement leaves there.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "interval/searching_area.h"
#include "tests/support/scratch_dir.h"

// A box as the program prints it.
inline std::string Text(const SearchingArea& box) {
  std::ostringstream s;
  s << box;
  return s.str();
}

// The line a drawing holds for box.
inline std::string BoxLine(const SearchingArea& box) {
  std::ostringstream line;
  line << box(1).sup << " " << box(2).sup << " moveto " << box(1).inf << " " << box(2).sup << " lineto "
       << box(1).inf << " " << box(2).inf << " lineto " << box(1).sup << " " << box(2).inf
       << " lineto closepath 0 0 0 setrgbcolor stroke ";
  return line.str();
}

class ProofFilesTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    std::filesystem::create_directory("Result");
  }

  // The lines of a file, without their line ends.
  static std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream text(ReadFile(path));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  // Number of fixed quadrilaterals at the top of drawings 1 and 2, and 3 and 3_10.
  static constexpr int kStripFigures = 5;
  static constexpr int kStripAndTurnsFigures = 15;

  // The lines of a drawing after its header.
  static std::vector<std::string> Figures(const std::string& path) {
    std::vector<std::string> lines = Lines(path);
    const std::size_t header = 5;
    if (lines.size() < header) return {};
    return std::vector<std::string>(lines.begin() + header, lines.end());
  }

  // The lines after the header and the first `fixed` figures: what the run drew.
  static std::vector<std::string> Drawn(const std::string& path, int fixed) {
    std::vector<std::string> figures = Figures(path);
    if (figures.size() < static_cast<std::size_t>(fixed)) return {};
    return std::vector<std::string>(figures.begin() + fixed, figures.end());
  }
};
