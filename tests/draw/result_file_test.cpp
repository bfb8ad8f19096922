// A result file is in place complete or not at all, and a file that cannot be
// written says so.
#include "draw/result_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "draw/draw_io.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_dir.h"

namespace {

class ResultFileTest : public ScratchDirTest {
 protected:
  // Names in the working directory.
  static std::vector<std::string> Entries() {
    // directory_iterator gives no fixed order, so the names are sorted to make comparisons
    // repeatable.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Writes lines of 99 letters and a newline, 100 bytes each. The division drops a remainder, so
  // count must be a multiple of 100 for the exact size checks: 200000 gives 2000 lines.
  static void WriteBytes(std::ostream& out, std::size_t count) {
    const std::string line(99, 'x');
    for (std::size_t i = 0; i < count / 100; ++i) out << line << "\n";
  }
};

TEST_F(ResultFileTest, AppearsOnlyWhenCommitted) {
  ResultFile file("a.txt");
  ASSERT_TRUE(file.is_open());
  WriteBytes(file, 200000);  // more than the buffer
  EXPECT_FALSE(std::filesystem::exists("a.txt")) << "visible before it is complete";
  EXPECT_EQ(Entries().size(), 1u) << "one temporary";
  EXPECT_TRUE(file.Commit());
  // Comparing the whole listing shows both that the final name exists and that the temporary is
  // gone.
  EXPECT_EQ(Entries(), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(std::filesystem::file_size("a.txt"), 200000u);
}

TEST_F(ResultFileTest, UncommittedFileLeavesTheEarlierOneAsItWas) {
  {
    ResultFile first("a.txt");
    first << "earlier run\n";
    ASSERT_TRUE(first.Commit());
  }
  {
    ResultFile discarded("a.txt");
    discarded << "half";
    // Discard and plain destruction are the two ways to give up a file; both must leave the
    // committed text and no temporary.
    discarded.Discard();
  }
  {
    ResultFile abandoned("a.txt");  // destroyed without Commit, as on an early return
    abandoned << "half";
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(ReadFile("a.txt"), "earlier run\n");
}

TEST_F(ResultFileTest, FileThatCannotBeWrittenCompletelySaysHibaAndIsNotCreated) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // Starts as true so that the final check passes only if Commit itself returned false.
  bool committed = true;
  {
    // Declared before the file, so it is destroyed after it: the limit still holds while the file
    // cleans up, and is gone before the captured output is read.
    const FileSizeLimit limit(50000);
    ResultFile file("big.txt");
    WriteBytes(file, 200000);
    committed = file.Commit();
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "pendulum_proof: cannot write big.txt: File too large\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Hiba\n");
  EXPECT_FALSE(committed);
  EXPECT_TRUE(Entries().empty()) << "a partial file or temporary is left";
}

TEST_F(ResultFileTest, ShortFileUnderTheLimitIsWritten) {
  // The limit test above fails for the right reason only if a small file
  // still gets through.
  const FileSizeLimit limit(50000);
  ResultFile file("small.txt");
  WriteBytes(file, 1000);
  EXPECT_TRUE(file.Commit());
  EXPECT_EQ(std::filesystem::file_size("small.txt"), 1000u);
}

TEST_F(ResultFileTest, UnopenableFileSaysHibaOnceWithTheReason) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  {
    ResultFile file("missing/a.txt");
    EXPECT_FALSE(file.is_open());
    file << "lost";
    // Opening, writing, committing and destruction all happen before the output is read, so the
    // exact match also proves the message is not repeated at a later stage.
    EXPECT_FALSE(file.Commit());
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "pendulum_proof: cannot create missing/a.txt: No such file or directory\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Hiba\n");
}

TEST_F(ResultFileTest, DrawingTooLargeForTheDiskIsNotLeftHalfWritten) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  bool closed = true;
  {
    const FileSizeLimit limit(70000);
    DrawIO out("d.ps");
    // A box takes at least 88 bytes here (44 for the coordinates of the first one, 44 for the
    // closing text), so 2000 boxes come to over 176000 bytes, well past the 70000 limit.
    for (int i = 0; i < 2000; ++i) out << SearchingArea(INTERVAL(i, i + 1), INTERVAL(0.5, 1.5));
    closed = out.Close();
  }
  // Ends the stderr capture; its text is not compared here, as the wording is pinned by the tests
  // on ResultFile itself.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Hiba\n");
  EXPECT_FALSE(closed);
  // An empty directory rules out both a truncated drawing and a leftover temporary.
  EXPECT_TRUE(Entries().empty());
}

}  // namespace
