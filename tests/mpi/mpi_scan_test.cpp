// pendulum_scan_mpi (with the stand-in prover) under mpirun against the
// one-process scan of the same window: the same cells, verdicts and
// certificates, byte for byte, with any number of ranks; and when a worker
// rank is killed or mpirun is interrupted, a scan folder that --resume (over
// MPI or in one process) finishes to the same result.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "tests/scan/scan_files.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;
using scan_test::Slurp;
using scan_test::WithoutTimes;

namespace {

// 4x4 cells down to 1/16: about 200 cells, proved, split and not proved.
const std::vector<std::string> kSmall = {"--grid", "4x4", "--min-cell", "1/16"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// mpirun -np ranks (with mpirun_options) of the MPI program, or (ranks 0)
// the one-process program. Each cell takes delay_ms; every rank writes its
// pid into pids/; standard error goes to err.txt.
pid_t Start(int ranks, const std::vector<std::string>& args, int delay_ms = 0,
            const std::vector<std::string>& mpirun_options = {}) {
  std::vector<std::string> command;
  if (ranks > 0) {
    command = {MPIRUN_EXE, "-np", std::to_string(ranks), "--oversubscribe"};
    command.insert(command.end(), mpirun_options.begin(), mpirun_options.end());
    command.push_back(PENDULUM_SCAN_MPI_FAKE_EXE);
  } else {
    command = {PENDULUM_SCAN_FAKE_EXE};
  }
  command.insert(command.end(), args.begin(), args.end());
  fs::create_directories("pids");
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);  // a process group of its own, as a job started from a terminal
    setenv("OMPI_ALLOW_RUN_AS_ROOT", "1", 1);
    setenv("OMPI_ALLOW_RUN_AS_ROOT_CONFIRM", "1", 1);
    setenv("PENDULUM_SCAN_FAKE_DELAY_MS", std::to_string(delay_ms).c_str(), 1);
    setenv("PENDULUM_SCAN_FAKE_PID_DIR", "pids", 1);
    setenv("PENDULUM_SCAN_STATUS_FILE", "status.txt", 1);
    if (!freopen("/dev/null", "r", stdin) || !freopen("out.txt", "w", stdout) || !freopen("err.txt", "w", stderr)) {
      _exit(99);
    }
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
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

// The scan's status: the one-process program's exit status, or what the MPI
// program wrote to its status file after an mpirun that ended as an ordinary
// run does (status 0, without Open MPI's banner of a failed job).
int RunToEnd(int ranks, const std::vector<std::string>& args) {
  std::filesystem::remove("status.txt");
  const int status = Wait(Start(ranks, args));
  if (ranks == 0) return status;
  EXPECT_EQ(status, 0) << Slurp("err.txt");
  EXPECT_EQ(Slurp("err.txt").find("non-zero exit code"), std::string::npos) << Slurp("err.txt");
  int scan_status = -1;
  std::ifstream("status.txt") >> scan_status;
  return scan_status;
}

// The journal's cell lines without their times (and so without their CRC),
// in a set: journal order depends on which rank finishes first.
std::set<std::string> CellLinesWithoutTimes(const std::string& folder) {
  std::ifstream in(folder + "/journal");
  std::set<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("cell ", 0) != 0) continue;
    const std::size_t cpu = line.find(" cpu "), statements = line.find(" statements "), crc = line.find(" crc ");
    lines.insert(line.substr(0, cpu) + line.substr(statements, crc - statements));
  }
  return lines;
}

// True while the process started as pid runs (an ended one is left to Wait).
bool Running(pid_t pid) {
  while (true) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0) return info.si_pid == 0;
    if (errno != EINTR) return false;
  }
}

// The limits below follow the job, not the clock: each wait ends when what it
// waits for happened or mpirun ended, and only a cap of minutes (a hung job)
// stops it otherwise, so that a machine loaded far beyond its cores only
// makes them slower.
constexpr int kCapMs = 120000;

// The pid a rank wrote, waiting for it while mpirun runs; 0 if none.
pid_t RankPid(int rank, pid_t mpirun) {
  const std::string path = "pids/rank-" + std::to_string(rank) + ".pid";
  for (int waited = 0; waited < kCapMs && !fs::exists(path) && Running(mpirun); waited += 10) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_t pid = 0;
  std::ifstream(path) >> pid;
  return pid;
}

// Waits until the scan in folder has finished some cells while mpirun runs,
// so that a kill lands in the middle of the scan however slowly the job started.
bool WaitForFinishedCells(const std::string& folder, std::size_t cells, pid_t mpirun) {
  for (int waited = 0; waited < kCapMs && Running(mpirun); waited += 10) {
    if (CellLinesWithoutTimes(folder).size() >= cells) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class MpiScan : public ScratchDirTest {
 protected:
  void SetUp() override {
    if (!fs::exists(MPIRUN_EXE)) GTEST_SKIP() << "no mpirun";
    ScratchDirTest::SetUp();
    ASSERT_EQ(RunToEnd(0, With(kSmall, {"--out", "whole"})), 1) << Slurp("err.txt");
  }

  void ExpectSameAsWhole(const std::string& out) {
    EXPECT_EQ(WithoutTimes(Slurp(out + "/scan.json")), WithoutTimes(Slurp("whole/scan.json")));
    EXPECT_EQ(scan_test::Certificates(out), scan_test::Certificates("whole"));
    EXPECT_EQ(CellLinesWithoutTimes(out), CellLinesWithoutTimes("whole"));
    EXPECT_FALSE(fs::exists(out + "/work"));
  }
};

TEST_F(MpiScan, GivesTheCellsAndCertificatesOfTheOneProcessScan) {
  // One rank proves its cells itself; more hand them to the workers.
  for (const int ranks : {3, 2, 1}) {
    const std::string out = "ranks" + std::to_string(ranks);
    SCOPED_TRACE(out);
    ASSERT_EQ(RunToEnd(ranks, With(kSmall, {"--out", out, "--jobs", "2"})), 1) << Slurp("err.txt");
    EXPECT_NE(Slurp("err.txt").find("All ten statements hold for every c in"), std::string::npos) << Slurp("err.txt");
    ExpectSameAsWhole(out);
  }
}

TEST_F(MpiScan, AResumedScanOverRanksFinishesAOneProcessScan) {
  const pid_t pid = Start(0, With(kSmall, {"--out", "begun"}), 10);
  ASSERT_TRUE(WaitForFinishedCells("begun", 10, pid));
  kill(pid, SIGTERM);
  ASSERT_EQ(Wait(pid), 143) << Slurp("err.txt");
  ASSERT_EQ(RunToEnd(3, With(kSmall, {"--out", "begun", "--resume"})), 1) << Slurp("err.txt");
  ExpectSameAsWhole("begun");
}

// A worker killed outright, or mpirun interrupted, in the middle of the scan:
// rank 0 names the cells in progress and leaves a journal of finished cells;
// resuming with mpirun or with the one-process program ends as the whole scan.
TEST_F(MpiScan, AStoppedScanIsResumedToTheSameResult) {
  enum Target { kWorker, kMpirun, kJob };
  struct StopCase {
    const char* what;
    Target target;  // kJob: mpirun's process group, as Ctrl-C on a terminal (each rank has its own)
    int signal;
    int resume_ranks;  // 0: the one-process program
  };
  const std::vector<StopCase> cases = {
      {"worker killed, resumed over 2 ranks", kWorker, SIGKILL, 2},
      {"worker killed, resumed in one process", kWorker, SIGKILL, 0},
      {"mpirun stopped by SIGTERM, resumed over 3 ranks", kMpirun, SIGTERM, 3},
      {"the job interrupted by Ctrl-C, resumed over 2 ranks", kJob, SIGINT, 2},
  };
  int n = 0;
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = "stopped" + std::to_string(n++);
    fs::remove_all("pids");
    const pid_t mpirun = Start(3, With(kSmall, {"--out", out}), 20);
    const pid_t worker = RankPid(2, mpirun);
    ASSERT_NE(worker, 0) << Slurp("err.txt");
    ASSERT_TRUE(WaitForFinishedCells(out, 20, mpirun));
    kill(c.target == kWorker ? worker : c.target == kMpirun ? mpirun : -mpirun, c.signal);
    EXPECT_NE(Wait(mpirun), 0);
    // Every rank that stopped removed its cell's work folder, and the last
    // one the empty work/. (mpirun itself stopped gives the ranks 1 s,
    // odls_base_sigkill_timeout, before it kills them.)
    if (c.target == kJob) {
      EXPECT_FALSE(fs::exists(out + "/work"));
    }
    const std::string err = Slurp("err.txt");
    EXPECT_NE(err.find("cells in progress"), std::string::npos) << err;
    EXPECT_NE(err.find("--resume"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(out + "/scan.json"));
    EXPECT_FALSE(CellLinesWithoutTimes(out).empty());
    ASSERT_EQ(RunToEnd(c.resume_ranks, With(kSmall, {"--out", out, "--resume"})), 1) << Slurp("err.txt");
    ExpectSameAsWhole(out);
  }
}

// Told to keep the job when a rank dies, mpirun leaves the others running:
// rank 0 notices the silence of the killed worker, gives its cell to another
// rank, and finishes the scan.
TEST_F(MpiScan, AScanGoesOnWithoutAKilledWorkerWhenMpirunKeepsTheJob) {
  const pid_t mpirun = Start(3, With(kSmall, {"--out", "survived"}), 20, {"--mca", "orte_enable_recovery", "1"});
  const pid_t worker = RankPid(2, mpirun);
  ASSERT_NE(worker, 0) << Slurp("err.txt");
  ASSERT_TRUE(WaitForFinishedCells("survived", 20, mpirun));
  kill(worker, SIGKILL);
  Wait(mpirun);
  const std::string err = Slurp("err.txt");
  EXPECT_NE(err.find("rank 2 is silent for 10 s and taken for lost"), std::string::npos) << err;
  ExpectSameAsWhole("survived");
}

TEST_F(MpiScan, BadInputEndsEveryRank) {
  ASSERT_EQ(RunToEnd(3, {"--grid", "0x4", "--out", "bad"}), 2);
  EXPECT_NE(Slurp("err.txt").find("--grid 0x4"), std::string::npos) << Slurp("err.txt");
  EXPECT_FALSE(fs::exists("bad"));
}

}  // namespace
