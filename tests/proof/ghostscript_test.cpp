// The drawings of a real statement are valid PostScript: Ghostscript renders
// each of them, and their marks lie where the figures and boxes are.
#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "catalogue/cond_cons.h"
#include "flow/flow_map.h"
#include "proof/proof.h"

namespace {

// Page coordinates of a state-plane point under the drawings' header
// ("200 100 translate", "20 20 scale").
double PageX(double angle) { return 200.0 + 20.0 * angle; }
double PageY(double velocity) { return 100.0 + 20.0 * velocity; }

// Half the stroke width in page units, and some slack for the rasteriser.
constexpr double kSlack = 0.01;

struct Box {
  double x0, y0, x1, y1;
};

// One proof for the whole suite, in its own scratch directory.
class GhostscriptTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gs_available_ = std::system("gs --version > /dev/null 2>&1") == 0;
    if (!gs_available_) return;
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "pendulum-gs-XXXXXX").string();
    if (mkdtemp(&pattern[0]) == nullptr) return;
    dir_ = pattern;
    std::filesystem::current_path(dir_);
    std::filesystem::create_directory("Result");
    Init();
    char name[] = "Cond13";
    testing::internal::CaptureStdout();
    proved_ = Proof(PendulumStartingArea, PendulumCondition13, PendulumConsequence13, name, 0);
    testing::internal::GetCapturedStdout();
  }

  static void TearDownTestSuite() {
    if (dir_.empty()) return;
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

  void SetUp() override {
    if (!gs_available_) GTEST_SKIP() << "Ghostscript (gs) is not installed: the drawings are not rendered";
    ASSERT_TRUE(proved_) << "Cond13 was not proved";
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The drawings end without a page output command, so it is given after the
  // file on the command line.
  static int RunGs(const std::string& device_args, const std::string& file, const std::string& log) {
    const std::string command =
        "gs -dSAFER -dBATCH -dNOPAUSE -dQUIET " + device_args + " " + file + " -c showpage > " + log + " 2>&1";
    return std::system(command.c_str());
  }

  // The high-resolution bounding box of every mark in the drawing.
  static bool MarkedArea(const std::string& file, Box& box) {
    if (RunGs("-sDEVICE=bbox", file, "bbox.txt") != 0) return false;
    const std::string text = ReadFile("bbox.txt");
    const std::size_t at = text.find("%%HiResBoundingBox:");
    if (at == std::string::npos) return false;
    std::istringstream numbers(text.substr(at + 19));
    return static_cast<bool>(numbers >> box.x0 >> box.y0 >> box.x1 >> box.y1);
  }

  static bool gs_available_;
  static bool proved_;
  static std::filesystem::path dir_;
  static std::filesystem::path previous_;
};

bool GhostscriptTest::gs_available_ = false;
bool GhostscriptTest::proved_ = false;
std::filesystem::path GhostscriptTest::dir_;
std::filesystem::path GhostscriptTest::previous_;

TEST_F(GhostscriptTest, EveryDrawingRendersToPng) {
  for (const char* file : {"Cond131.ps", "Cond132.ps", "Cond133.ps", "Cond133_10.ps"}) {
    SCOPED_TRACE(file);
    const std::string png = std::string(file) + ".png";
    EXPECT_EQ(RunGs("-sDEVICE=png16m -r36 -sOutputFile=" + png, std::string("Result/") + file, "gs.txt"), 0)
        << ReadFile("gs.txt");
    EXPECT_EQ(ReadFile("gs.txt"), "") << "Ghostscript complained";
    EXPECT_EQ(ReadFile(png).substr(0, 4), "\x89PNG");
  }
}

TEST_F(GhostscriptTest, SettledBoxesCoverTheStartingBox) {
  Box marks;
  ASSERT_TRUE(MarkedArea("Result/Cond131.ps", marks));
  const SearchingArea start = PendulumStartingArea();
  EXPECT_NEAR(marks.x0, PageX(start(1).inf), kSlack);
  EXPECT_NEAR(marks.x1, PageX(start(1).sup), kSlack);
  EXPECT_NEAR(marks.y0, PageY(start(2).inf), kSlack);
  EXPECT_NEAR(marks.y1, PageY(start(2).sup), kSlack);
}

TEST_F(GhostscriptTest, ImageDrawingShowsTheStripMovedBothWays) {
  const double two_pi = 2.0 * std::acos(-1.0);
  for (const char* file : {"Result/Cond133.ps", "Result/Cond133_10.ps"}) {
    SCOPED_TRACE(file);
    Box marks;
    ASSERT_TRUE(MarkedArea(file, marks));
    // Corner A of L moved one turn left, corner C of R moved one turn right.
    EXPECT_LE(marks.x0, PageX(1.0 - two_pi) + kSlack);
    EXPECT_GE(marks.x1, PageX(4.412 + two_pi) - kSlack);
    EXPECT_LE(marks.y0, PageY(-1.35) + kSlack);
    EXPECT_GE(marks.y1, PageY(1.258) - kSlack);
  }
}

}  // namespace
