// The program as a command: its options, exit statuses and messages, on short
// statements (Cond11 has about 45 boxes, Cond13 about 70), with a full disk,
// an interrupt and, in a copy with a coarse threshold, a failing statement.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_dir.h"

// Runs the built program as a child process and judges it purely from outside: exit status, the
// two output streams and the files left in the working directory. Most tests go through one helper
// that starts a shell, waits for it and reads back the captured streams; the interrupt test spawns
// the program itself because it needs the process id while the program is still running. Directory
// listings are compared as sorted lists of names, so an unexpected file fails a test just as a
// missing one does. Exit status 0 stands for proved, 1 for a failed statement, 2 for bad arguments
// or unwritable files, and 128 plus the signal number for an interrupt.
extern char** environ;

namespace {

// What one finished run left behind; the output texts are complete, since they are read only after
// the process has ended.
struct Ran {
  int status = -1;  // exit status; -1 when the program did not exit normally
  std::string out;
  std::string err;
};

class ProgramCliTest : public ScratchDirTest {
 protected:
  // Runs "prefix exe args" in the shell with standard input at end of file.
  Ran Run(const std::string& args, const char* exe = PENDULUM_PROOF_EXE, const std::string& prefix = "") {
    // With exec the program replaces the shell, so the status is the program's own. The prefix
    // runs in that same shell first, so limits and ignored signals set there carry over into the
    // program. args is shell text: quotes in it are interpreted, not passed on.
    const std::string command =
        prefix + "exec " + std::string(exe) + " " + args + " < /dev/null > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    Ran ran;
    // system() returns a wait status, not an exit code; a run ended by a signal becomes -1 and so
    // matches no expected status.
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ran.out = ReadFile("out.txt");
    ran.err = ReadFile("err.txt");
    // The captures lie in the working directory themselves; removing them lets a later
    // Entries(".") list just what the program wrote.
    std::filesystem::remove("out.txt");
    std::filesystem::remove("err.txt");
    return ran;
  }

  // Names in dir, sorted because directory iteration has no defined order. A missing directory
  // gives an empty list instead of throwing, so a caller may poll before anything has been
  // created.
  static std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(dir)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The files one statement leaves, five of them plus the certificate when it is proved. The order
  // is not sorted: Cond11.cert comes last here but sorts before Cond111.ps, as '.' precedes '1'.
  // Pass the result through Sorted before comparing it with Entries.
  static std::vector<std::string> FilesOf(const std::string& name, bool proved) {
    std::vector<std::string> files = {name + "1.ps", name + "2.ps", name + "3.ps", name + "3_10.ps",
                                      name + "_dat.txt"};
    if (proved) files.push_back(name + ".cert");
    return files;
  }

  static std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ProgramCliTest, HelpAndVersionExitZeroAndWriteNothing) {
  const Ran help = Run("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option :
       {"--jobs", "--only", "--result-dir", "--quiet", "--no-pause", "--log", "--version", "--damping", "--forcing"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const Ran version = Run("--version");
  EXPECT_EQ(version.status, 0);
  // regex_match must consume the whole output, and '.' does not match a line end, so exactly one
  // line is allowed. The revision may be a hexadecimal string or "unknown", either one with
  // "-dirty" after it.
  EXPECT_TRUE(std::regex_match(version.out, std::regex("pendulum_proof ([0-9a-f]+|unknown)(-dirty)? \\(.+\\)\n")))
      << version.out;
  EXPECT_TRUE(Entries(".").empty());
}

// One command line that must be refused, with the text that ties the message to the offending
// argument.
struct BadArgument {
  const char* args;
  const char* message;  // part of what standard error must say
};

TEST_F(ProgramCliTest, BadArgumentExitsTwoWithAMessageAndWritesNothing) {
  // Nearly all cases also name a result directory, so a run that went ahead in spite of the bad
  // argument would leave D behind and fail the listing below. 0.10000000000000000001:0.1 is
  // reversed only as decimals: the ends differ by 1e-20, far less than the spacing of doubles near
  // 0.1, so comparing the doubles would not show it. 1e400 is beyond the largest double, about
  // 1.8e308. The shell turns '' into an empty argument, which differs from a missing one.
  const BadArgument cases[] = {
      {"--bogus --result-dir D", "--bogus"},
      {"--only Cond99 --result-dir D", "Cond99"},
      {"--only Cond11,Cond5 --result-dir D", "Cond5"},
      {"--jobs -1 --result-dir D", "--jobs"},
      {"--jobs many --result-dir D", "--jobs"},
      {"--jobs 010 --result-dir D", "--jobs"},  // not octal 8
      {"--jobs 0x10 --result-dir D", "--jobs"},
      {"--result-dir D extra", "extra"},
      {"--result-dir", "--result-dir"},
      {"--damping 0.2:0.1 --result-dir D", "--damping: \"0.2:0.1\""},
      {"--damping 0.10000000000000000001:0.1 --result-dir D", "--damping: \"0.10000000000000000001:0.1\""},
      {"--damping nan --result-dir D", "--damping: \"nan\""},
      {"--forcing inf --result-dir D", "--forcing: \"inf\""},
      {"--forcing 1e400 --result-dir D", "--forcing: \"1e400\""},
      {"--forcing 1:2:3 --result-dir D", "--forcing: \"1:2:3\""},
      {"--damping 0.1x --result-dir D", "--damping: \"0.1x\""},
      {"--damping '' --result-dir D", "--damping: \"\""},
      {"--result-dir D --forcing", "--forcing"},
      {"--result-dir= D", "--result-dir="},  // not a directory named D
      {"-- --log= --quiet --result-dir D", "--log="},
      {"--only , --result-dir D", "--only"},  // not every statement
      {"--result-dir --quiet", "--quiet"},    // not a directory named --quiet
      {"--log --no-pause --result-dir D", "--no-pause"},
  };
  for (const BadArgument& c : cases) {
    SCOPED_TRACE(c.args);
    const Ran ran = Run(c.args);
    EXPECT_EQ(ran.status, 2);
    EXPECT_NE(ran.err.find(c.message), std::string::npos) << ran.err;
    EXPECT_EQ(ran.out, "");
    EXPECT_TRUE(Entries(".").empty()) << "the program wrote something";
  }
}

TEST_F(ProgramCliTest, OneStatementIntoAGivenDirectoryQuietly) {
  // Neither D nor D/sub exists yet, so the program has to create both levels.
  const Ran ran = Run("--only Cond11 --result-dir D/sub --quiet");
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, "All selected conditions are SUCCESSFUL!\n") << "reports on standard output";
  std::vector<std::string> expected = FilesOf("Cond11", true);
  expected.push_back("summary.json");
  EXPECT_EQ(Entries("D/sub"), Sorted(expected));
  EXPECT_FALSE(std::filesystem::exists("Result"));
  // Off a terminal: plain lines, the summary table, no control characters.
  EXPECT_EQ(ran.err.find_first_of("\r\033"), std::string::npos);
  // The leading line end in the pattern makes the table row start a line, so a mention of Cond11
  // within other text does not count.
  EXPECT_TRUE(std::regex_search(ran.err, std::regex("\nCond11 +proved +[0-9]+ +[0-9]+ "))) << ran.err;
  const std::string json = ReadFile("D/sub/summary.json");
  EXPECT_TRUE(std::regex_search(json, std::regex("\"name\": \"Cond11\", \"group\": 1, \"verdict\": \"proved\", "
                                                 "\"examined\": [0-9]+, \"settled\": [0-9]+, \"max_stack\": [0-9]+")))
      << json;
  for (const char* key : {"\"version\": \"", "\"compiler\": \"", "\"flags\": \"", "\"threshold\": 1e-05",
                          "\"date\": \"", "\"all_proved\": true", "\"files_complete\": true"}) {
    EXPECT_NE(json.find(key), std::string::npos) << key;
  }
  // The flag tells the compiler not to assume the default rounding mode; the summary has to record
  // that the build used it.
  EXPECT_NE(json.find("-frounding-math"), std::string::npos);
  EXPECT_EQ(json.find("Cond12"), std::string::npos) << "a statement not chosen is listed";
}

// A proof for a box of dampings: the statement holds for every c of the box,
// the certificate is of version 3 with the enclosure of the decimals, and the
// files and screens name the box. Without the options, or with the default
// written out, the run is the default one.
TEST_F(ProgramCliTest, ParameterBoxRunNamesTheBoxAndWritesVersionThreeCertificates) {
  // The damping is a true range and the forcing a single value, so the expected texts cover both:
  // a single value is still shown as a range, [1, 1].
  const Ran ran = Run("--only Cond11 --result-dir D --quiet --damping 0.0999:0.1001 --forcing 1");
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out,
            "Every statement for x'' + c x' + sin x = A cos t with c in [0.0999, 0.1001], A in [1, 1]\n"
            "All selected conditions are SUCCESSFUL!\n");
  const std::string cert = ReadFile("D/Cond11.cert");
  const std::string version = "pendulum-certificate 3\nprogram pendulum_proof ";
  // rfind with position 0 is a prefix test. It is an assertion because the next check searches
  // from version.size() onward, which means something only if the prefix is there.
  ASSERT_EQ(cert.rfind(version, 0), 0u) << cert.substr(0, 200);
  // The rest of the second line depends on the build, so it is skipped up to its line end, and the
  // statement, parameter and root lines must follow directly. Were that line end missing, npos + 1
  // would wrap to 0 and the comparison would run against the certificate's first line and fail.
  EXPECT_EQ(cert.substr(cert.find('\n', version.size()) + 1).rfind("statement Cond11\n"
                       "parameters 0x1.9930be0ded288p-4 0x1.9a027525460abp-4 0x1p+0 0x1p+0\n"
                       "root 0x0p+0 0x1.91eb851eb851fp+2 -0x1p+1 0x1p+1\n",
                       0),
            0u)
      << cert.substr(0, 200);
  EXPECT_NE(ReadFile("D/Cond11_dat.txt").find("Parameters: c in [0.0999, 0.1001], A in [1, 1]\n"),
            std::string::npos);
  EXPECT_NE(ran.err.find("Parameter box: c in [0.0999, 0.1001], A in [1, 1]"), std::string::npos);
  const std::string json = ReadFile("D/summary.json");
  // The summary prints the doubles rounded outward, while the screens print the decimals inward.
  // Hence lo is 0.09989999999999999 here but 0.0999 above, for the same bound.
  EXPECT_NE(json.find("\"damping\": {\"lo\": 0.09989999999999999, \"hi\": 0.10010000000000001, \"lo_hex\": "
                      "\"0x1.9930be0ded288p-4\", \"hi_hex\": \"0x1.9a027525460abp-4\"}"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"default\": false"), std::string::npos);

  // Once as a plain value and once as a range with equal ends: both spellings must be recognised
  // as the default and give a version 1 certificate.
  const Ran written_out = Run("--only Cond11 --result-dir E --quiet --damping 0.1 --forcing 1:1");
  EXPECT_EQ(written_out.status, 0);
  EXPECT_EQ(written_out.out, "All selected conditions are SUCCESSFUL!\n");
  EXPECT_EQ(ReadFile("E/Cond11.cert").rfind("pendulum-certificate 1\n", 0), 0u);
  EXPECT_NE(ReadFile("E/summary.json").find("\"default\": true"), std::string::npos);
}

TEST_F(ProgramCliTest, SolverMessagesGoToTheLogAndReportsToStandardOutput) {
  const Ran ran = Run("--only Cond11 --result-dir D --log messages.txt");
  EXPECT_EQ(ran.status, 0);
  const std::string log = ReadFile("messages.txt");
  EXPECT_NE(log.find("VODE_SOLVER"), std::string::npos) << "the wide boxes of Cond11 stop short";
  EXPECT_EQ(ran.err.find("VODE_SOLVER"), std::string::npos);
  EXPECT_NE(ran.out.find(" *** "), std::string::npos);
  // The count reported on standard error must equal the line ends actually in the log, so a
  // message lost on the way or counted twice shows up.
  const long lines = std::count(log.begin(), log.end(), '\n');
  EXPECT_NE(ran.err.find("Solver messages: messages.txt (" + std::to_string(lines) + " lines)"), std::string::npos)
      << ran.err;
}

TEST_F(ProgramCliTest, FullDiskGivesHibaAMessageAndStatusTwoAndNoHalfFile) {
  // The reference run without a limit; files surviving the limited run are compared with these.
  const Ran whole = Run("--only Cond11,Cond13 --result-dir whole --quiet");
  ASSERT_EQ(whole.status, 0);
  // Files of at most 3 KB fit; the larger drawings of both statements do not.
  // (Standard error is a file under the same limit: the solver's messages go elsewhere.)
  const Ran full = Run("--only Cond11,Cond13 --result-dir D --quiet --log /dev/null", PENDULUM_PROOF_EXE,
                       "trap '' XFSZ; ulimit -f 3; ");
  EXPECT_EQ(full.status, 2) << full.err;
  EXPECT_NE(full.out.find("Hiba\n"), std::string::npos);
  EXPECT_NE(full.out.find("All selected conditions are SUCCESSFUL!\n"), std::string::npos)
      << "the verdict does not depend on the files";
  EXPECT_NE(full.err.find("pendulum_proof: cannot write D/Cond131.ps: File too large"), std::string::npos)
      << full.err;
  const std::vector<std::string> left = Entries("D");
  // At least one file must be absent, otherwise the limit never took effect and the loop below
  // would prove nothing.
  EXPECT_LT(left.size(), Entries("whole").size());
  for (const std::string& name : left) {
    SCOPED_TRACE(name);
    EXPECT_EQ(name.find("partial"), std::string::npos);
    // The two summaries differ by design, at least in files_complete, so only that entry is
    // checked here.
    if (name == "summary.json") {
      EXPECT_NE(ReadFile("D/" + name).find("\"files_complete\": false"), std::string::npos);
    } else {
      // Equality with the complete run shows that a file is either whole or absent; a truncated
      // one would differ.
      EXPECT_EQ(ReadFile("D/" + name), ReadFile("whole/" + name)) << "a file differs from a complete run's";
    }
  }
}

TEST_F(ProgramCliTest, FailedStatementExitsOneWithItsMessageAndNoCertificate) {
  // Cond11 and Cond12 share group 1 and Cond21 does not. The failure of Cond11 makes Cond12
  // skipped, yet Cond21 is still tried, and its failure gives the second message.
  const Ran ran = Run("--only Cond11,Cond12,Cond21 --result-dir D --quiet", PENDULUM_PROOF_COARSE_EXE);
  EXPECT_EQ(ran.status, 1) << ran.err;
  // The whole output has to match, so a success line or a report from the skipped Cond12 would
  // fail the test.
  EXPECT_TRUE(std::regex_match(ran.out, std::regex("\\(.*\\)\n\\(.*\\)\n\n1\\. condition is unsuccessful!\n"
                                                   "\\(.*\\)\n\\(.*\\)\n\n2\\. condition is unsuccessful!\n")))
      << ran.out;
  std::vector<std::string> expected = FilesOf("Cond11", false);
  for (const std::string& f : FilesOf("Cond21", false)) expected.push_back(f);
  expected.push_back("summary.json");
  EXPECT_EQ(Entries("D"), Sorted(expected)) << "Cond12 is skipped, failed statements have no certificate";
  // The data file exists but stays empty for a failed statement.
  EXPECT_EQ(ReadFile("D/Cond11_dat.txt"), "");
  const std::string json = ReadFile("D/summary.json");
  EXPECT_NE(json.find("\"name\": \"Cond11\", \"group\": 1, \"verdict\": \"failed\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"name\": \"Cond12\", \"group\": 1, \"verdict\": \"skipped\""), std::string::npos);
  EXPECT_NE(json.find("\"threshold\": 0.5"), std::string::npos);
  EXPECT_NE(json.find("\"all_proved\": false"), std::string::npos);
  EXPECT_TRUE(std::regex_search(ran.err, std::regex("\nCond12 +skipped\n")));
}

// A signal with the exit status it must lead to, 128 plus its number: SIGINT is 2, giving 130, and
// SIGTERM is 15, giving 143.
struct SignalCase {
  int signal;
  int status;
  const char* name;
};

// Starts the program proving Cond11 and then the long Cond32 on one thread,
// waits until Cond32 has begun its files, and sends the signal.
TEST_F(ProgramCliTest, InterruptRemovesTheUnfinishedStatementAndKeepsTheFinishedOne) {
  for (const SignalCase& c : {SignalCase{SIGINT, 130, "SIGINT"}, SignalCase{SIGTERM, 143, "SIGTERM"}}) {
    SCOPED_TRACE(c.name);
    // Both rounds use the same directory. Files left by the first would otherwise mix with those
    // the second round waits for and lists.
    std::filesystem::remove_all("D");
    std::filesystem::create_directory("D");
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, "err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // posix_spawn does not search PATH, so argv[0] serves as the path as well, and the null
    // pointer ends the list. With one job Cond11 is finished before Cond32 begins, which the final
    // listing relies on.
    const char* argv[] = {PENDULUM_PROOF_EXE, "--only", "Cond11,Cond32", "--jobs", "1", "--result-dir", "D",
                          "--quiet", nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&files);

    // Bounds the wait, so a program that never reaches Cond32 fails the test instead of hanging
    // it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool cond32_started = false;
    while (!cond32_started && std::chrono::steady_clock::now() < deadline) {
      // Cond32's first drawing, Cond321.ps, is written under a temporary name at first. Only the
      // start of that name is compared, so what follows "partial" does not matter.
      for (const std::string& name : Entries("D")) cond32_started |= name.rfind("Cond321.ps.partial", 0) == 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(cond32_started);
    kill(pid, c.signal);
    int status = 0;
    waitpid(pid, &status, 0);
    // The program must catch the signal and exit by itself; death by the signal would leave
    // WIFEXITED false. waitpid has returned by now, so the files read below no longer change.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    const std::string err = ReadFile("err.txt");
    EXPECT_NE(err.find(std::string("pendulum_proof: interrupted by ") + c.name), std::string::npos) << err;
    EXPECT_EQ(ReadFile("out.txt"), "") << "no verdict for an interrupted run";
    // An exact listing: Cond11 keeps its five files and certificate, and nothing of Cond32 and no
    // summary.json may remain.
    EXPECT_EQ(Entries("D"), Sorted(FilesOf("Cond11", true))) << "Cond32's temporaries or a summary are left";
  }
}

}  // namespace
