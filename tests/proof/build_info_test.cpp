// The line naming the program in certificates: its parts, the compiler's
// usual name, and the limits of the format (printable ASCII, no space at
// either end, at most 200 characters).
#include "proof/build_info.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct VersionCase {
  const char* what;
  std::string program, version, compiler_id, compiler_version;
  std::string expected;
};

TEST(ProgramVersionText, JoinsProgramVersionAndCompiler) {
  const VersionCase cases[] = {
      {"gcc", "pendulum_proof", "853c516c0a1b-dirty", "GNU", "12.2.0", "pendulum_proof 853c516c0a1b-dirty gcc-12.2.0"},
      {"clang", "pendulum_scan", "853c516c0a1b", "Clang", "14.0.6", "pendulum_scan 853c516c0a1b clang-14.0.6"},
      {"other compiler", "pendulum_proof", "unknown", "IntelLLVM", "2024.1", "pendulum_proof unknown intelllvm-2024.1"},
      {"no compiler version", "pendulum_proof", "abc", "GNU", "", "pendulum_proof abc gcc"},
      {"no compiler", "pendulum_proof", "abc", "", "", "pendulum_proof abc"},
      {"no version", "pendulum_proof", "", "GNU", "12.2.0", "pendulum_proof gcc-12.2.0"},
      {"control and non-ASCII", "pendulum_proof", "a\tb\n", "GNU", "12\xc3\xa9", "pendulum_proof a?b? gcc-12??"},
      {"spaces at the ends", "  pendulum_proof", "abc", "GNU", "12 ", "pendulum_proof abc gcc-12"},
  };
  for (const VersionCase& c : cases) {
    EXPECT_EQ(ProgramVersionText(c.program, c.version, c.compiler_id, c.compiler_version), c.expected) << c.what;
  }
}

TEST(ProgramVersionText, IsCutToTheLineLimitWithoutATrailingSpace) {
  // The version alone fills the limit, so with the program's name before it the text must be cut
  // inside the version and the compiler is lost.
  const std::string long_version(kMaxProgramTextLength, 'a');
  const std::string text = ProgramVersionText("pendulum_proof", long_version, "GNU", "12.2.0");
  EXPECT_EQ(text.size(), kMaxProgramTextLength);
  EXPECT_EQ(text.rfind("pendulum_proof aaa", 0), 0u);

  // The cut falls just after "pendulum_proof ": the space goes too.
  const std::string cut = ProgramVersionText(std::string(kMaxProgramTextLength - 1, 'p'), "abc", "", "");
  // With the limit of 200, the full text is 199 letters, a space and "abc", 203 characters. Cut to
  // 200 it ends in the space, so trimming has to come after the cut and leaves 199.
  EXPECT_EQ(cut, std::string(kMaxProgramTextLength - 1, 'p'));
}

TEST(ProgramVersionText, NamesThisBuild) {
  const std::string text = ProgramVersionText("pendulum_proof");
  EXPECT_EQ(text, ProgramVersionText("pendulum_proof", BuildVersion(), BuildCompilerId(), BuildCompilerVersion()));
  // The space at the end of the prefix demands that something follows the version, so a build that
  // does not know its compiler fails here.
  EXPECT_EQ(text.rfind(std::string("pendulum_proof ") + BuildVersion() + " ", 0), 0u) << text;
  const std::string version = BuildVersion();
  const std::string commit = BuildCommit();
  EXPECT_TRUE(version == commit || version == commit + "-dirty") << version;
}

}  // namespace
