// pendulum_scan (with the stand-in prover) as a process: killed outright at a
// random moment, or stopped by SIGTERM, and resumed, it ends with the same
// scan.json (times aside) and the same certificates as a scan run in one go.
#include <gtest/gtest.h>

#include <regex>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "tests/scan/scan_files.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;
using scan_test::Slurp;
using scan_test::WithoutTimes;

namespace {

const std::vector<std::string> kSmall = {"--grid", "4x4", "--min-cell", "1/16", "--jobs", "4"};

// Starts the program with the args; each cell takes delay_ms. Standard error
// goes to err.txt, standard input is /dev/null.
pid_t Start(const std::vector<std::string>& args, int delay_ms, const char* exe = PENDULUM_SCAN_FAKE_EXE) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("PENDULUM_SCAN_FAKE_DELAY_MS", std::to_string(delay_ms).c_str(), 1);
    if (!freopen("/dev/null", "r", stdin) || !freopen("out.txt", "w", stdout) || !freopen("err.txt", "w", stderr)) {
      _exit(99);
    }
    std::vector<char*> argv = {const_cast<char*>(exe)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(98);
  }
  return pid;
}

// The exit status, or 1000 + the signal that ended the process.
int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

int RunScan(const std::vector<std::string>& args, int delay_ms = 0) { return Wait(Start(args, delay_ms)); }

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

class ScanProcess : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    ASSERT_EQ(RunScan(With(kSmall, {"--out", "whole"})), 1) << Slurp("err.txt");
  }

  void ExpectSameAsWhole(const std::string& out) {
    EXPECT_EQ(WithoutTimes(Slurp(out + "/scan.json")), WithoutTimes(Slurp("whole/scan.json")));
    EXPECT_EQ(scan_test::Certificates(out), scan_test::Certificates("whole"));
    EXPECT_EQ(Slurp(out + "/cells.csv").size(), Slurp("whole/cells.csv").size());
  }
};

TEST_F(ScanProcess, KilledAtARandomMomentAndResumed) {
  std::mt19937 random(std::random_device{}());
  int killed_in_the_middle = 0;
  for (int trial = 0; trial < 4; ++trial) {
    const std::string out = "killed" + std::to_string(trial);
    const pid_t pid = Start(With(kSmall, {"--out", out}), 10);
    const int wait_ms = 20 + static_cast<int>(random() % 400);
    std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
    kill(pid, SIGKILL);
    const int status = Wait(pid);
    killed_in_the_middle += status == 1000 + SIGKILL;
    SCOPED_TRACE("killed after " + std::to_string(wait_ms) + " ms, status " + std::to_string(status));
    if (status == 1000 + SIGKILL) {
      EXPECT_FALSE(fs::exists(out + "/scan.json"));
    }
    ASSERT_EQ(RunScan(With(kSmall, {"--out", out, "--resume"})), 1) << Slurp("err.txt");
    ExpectSameAsWhole(out);
  }
  EXPECT_GT(killed_in_the_middle, 0);
}

// Killed while it wrote the journal's header: the folder holds an empty
// cells/ and a journal without a complete line. Such a scan never began;
// --resume (or a new scan into the same folder) starts it from the header.
TEST_F(ScanProcess, KilledBeforeTheHeaderWasCompleteStartsAgain) {
  const std::string header = Slurp("whole/journal").substr(0, Slurp("whole/journal").find('\n'));
  for (const char* how : {"--resume", ""}) {
    SCOPED_TRACE(how);
    const std::string out = std::string("early") + (how[0] ? "-resumed" : "-new");
    fs::create_directories(out + "/cells");
    std::ofstream(out + "/journal") << header.substr(0, header.size() / 2);
    std::vector<std::string> args = With(kSmall, {"--out", out});
    if (how[0]) args.push_back(how);
    ASSERT_EQ(RunScan(args), 1) << Slurp("err.txt");
    ExpectSameAsWhole(out);
  }
  // A journal without a complete line beside finished cells' files is damage,
  // not an early kill: it is refused and left as it is.
  fs::create_directories("damaged/cells/L0-0-0");
  std::ofstream("damaged/journal") << header.substr(0, 10);
  EXPECT_EQ(RunScan(With(kSmall, {"--out", "damaged", "--resume"})), 2);
  EXPECT_EQ(Slurp("damaged/journal"), header.substr(0, 10));
}

TEST_F(ScanProcess, StoppedBySigtermAndResumed) {
  const pid_t pid = Start(With(kSmall, {"--out", "stopped"}), 10);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  kill(pid, SIGTERM);
  ASSERT_EQ(Wait(pid), 143) << Slurp("err.txt");
  EXPECT_NE(Slurp("err.txt").find("interrupted by SIGTERM"), std::string::npos) << Slurp("err.txt");
  const std::string journal = Slurp("stopped/journal");
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.back(), '\n');  // the cells in progress were abandoned, not cut
  EXPECT_FALSE(fs::exists("stopped/scan.json"));
  EXPECT_FALSE(fs::exists("stopped/work"));
  ASSERT_EQ(RunScan(With(kSmall, {"--out", "stopped", "--resume"})), 1) << Slurp("err.txt");
  ExpectSameAsWhole("stopped");
}

TEST_F(ScanProcess, OffATerminalEveryCellIsOnePlainLine) {
  ASSERT_EQ(RunScan({"--grid", "2x1", "--min-cell", "1/2", "--out", "plain", "--damping", "0.095:0.105", "--forcing",
                 "0.99:1.01"}),
            0);
  const std::string err = Slurp("err.txt"), out = Slurp("out.txt");
  for (const std::string& text : {err, out}) {
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('\033'), std::string::npos);
  }
  // The cells on standard output, each with its place and the elapsed time;
  // the summary and the wall time on standard error.
  EXPECT_TRUE(std::regex_search(out, std::regex("\\[[12]/2\\] [0-9.]+s cell L0-0-0 c \\[0.095, 0.1\\] A \\[0.99, 1.01\\]: proved")))
      << out;
  EXPECT_TRUE(std::regex_search(out, std::regex("\\[[12]/2\\] [0-9.]+s cell L0-1-0 c \\[0.1, 0.105\\] A \\[0.99, 1.01\\]: proved")))
      << out;
  EXPECT_NE(err.find("All ten statements hold for every c in [0.095, 0.105] and A in [0.99, 1.01]."),
            std::string::npos)
      << err;
  EXPECT_TRUE(std::regex_search(err, std::regex("\nWall time [0-9.]+s\\.\n"))) << err;
}

// The real prover, one cheap statement, cells of 0.001 x 0.005 around (0.1, 1):
// killed at a random moment and resumed with other workers, the scan ends
// with the certificates and scan.json of a one-worker scan run in one go.
TEST(RealScanProcess, KilledAndResumedWithOtherWorkersGivesTheSameProof) {
  char pattern[] = "/tmp/pendulum-scan-real-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern, previous = fs::current_path();
  fs::current_path(dir);
  const std::vector<std::string> scan = {"--damping", "0.099:0.101", "--forcing", "0.99:1.01", "--grid", "2x2",
                                         "--min-cell", "1/4", "--only", "Cond11"};
  ASSERT_EQ(Wait(Start(With(scan, {"--jobs", "1", "--out", "whole"}), 0, PENDULUM_SCAN_EXE)), 0) << Slurp("err.txt");
  std::mt19937 random(std::random_device{}());
  const pid_t pid = Start(With(scan, {"--jobs", "3", "--out", "killed"}), 0, PENDULUM_SCAN_EXE);
  std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 150));
  kill(pid, SIGKILL);
  Wait(pid);
  ASSERT_EQ(Wait(Start(With(scan, {"--jobs", "5", "--out", "killed", "--resume"}), 0, PENDULUM_SCAN_EXE)), 0)
      << Slurp("err.txt");
  EXPECT_EQ(WithoutTimes(Slurp("killed/scan.json")), WithoutTimes(Slurp("whole/scan.json")));
  const auto whole = scan_test::Certificates("whole");
  EXPECT_EQ(scan_test::Certificates("killed"), whole);
  EXPECT_EQ(whole.size(), 4u);
#ifdef PENDULUM_CHECK_EXE
  // The independent checker verifies the resumed scan: each cell's certificate
  // for its box, and the theorem.
  const std::string command = std::string(PENDULUM_CHECK_EXE) + " --jobs 4 --scan killed > check.txt 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << Slurp("check.txt");
  EXPECT_NE(Slurp("check.txt").find("4 proved cells verified, 0 rejected"), std::string::npos) << Slurp("check.txt");
  EXPECT_NE(Slurp("check.txt").find("covered by verified cells"), std::string::npos) << Slurp("check.txt");
  const std::string with_box = std::string(PENDULUM_CHECK_EXE) + " --damping 0.11 --scan killed > /dev/null 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(with_box.c_str())), 2);
#endif
  fs::current_path(previous);
  fs::remove_all(dir);
}

}  // namespace
