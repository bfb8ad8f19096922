// pendulum_scan_mpi with the real prover against pendulum_scan on a window of
// c in [0.08, 0.09], A in [1, 1.04] with Cond11 and Cond12: cells proved,
// split and not proved at the smallest size, with certificates of version 3.
// The ranks' certificates are byte for byte those of the one process, and
// the checker (when built) verifies the ranks' scan folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "tests/scan/scan_files.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;
using scan_test::Slurp;
using scan_test::WithoutTimes;

namespace {

const std::vector<std::string> kWindow = {"--damping", "0.08:0.09", "--forcing", "1:1.04", "--grid",  "2x2",
                                          "--min-cell", "1/4",      "--only",    "Cond11,Cond12", "--jobs", "1"};

int RunToEnd(const std::vector<std::string>& command) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("OMPI_ALLOW_RUN_AS_ROOT", "1", 1);
    setenv("OMPI_ALLOW_RUN_AS_ROOT_CONFIRM", "1", 1);
    if (!freopen("/dev/null", "r", stdin) || !freopen("out.txt", "w", stdout) || !freopen("err.txt", "w", stderr)) {
      _exit(99);
    }
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(98);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

int RunScan(std::vector<std::string> command, const std::string& out) {
  command.insert(command.end(), kWindow.begin(), kWindow.end());
  command.insert(command.end(), {"--out", out});
  return RunToEnd(command);
}

using MpiRealScan = ScratchDirTest;

TEST_F(MpiRealScan, RanksWriteTheCertificatesOfOneProcess) {
  if (!fs::exists(MPIRUN_EXE)) GTEST_SKIP() << "no mpirun";
  ASSERT_EQ(RunScan({PENDULUM_SCAN_EXE}, "one"), 1) << Slurp("err.txt");
  ASSERT_EQ(RunScan({MPIRUN_EXE, "-np", "3", "--oversubscribe", PENDULUM_SCAN_MPI_EXE}, "ranks"), 1)
      << Slurp("err.txt");
  const auto certificates = scan_test::Certificates("ranks");
  EXPECT_EQ(certificates, scan_test::Certificates("one"));
  ASSERT_FALSE(certificates.empty());
  const std::string first = scan_test::Gunzip(certificates.begin()->second);
  EXPECT_EQ(first.rfind("pendulum-certificate 3\n", 0), 0u) << first.substr(0, 100);
  const std::string json = WithoutTimes(Slurp("ranks/scan.json"));
  EXPECT_EQ(json, WithoutTimes(Slurp("one/scan.json")));
  EXPECT_NE(json.find("\"verdict\": \"split\""), std::string::npos);
  EXPECT_NE(json.find("\"verdict\": \"undecided\""), std::string::npos);
#ifdef PENDULUM_CHECK_EXE
  EXPECT_EQ(RunToEnd({PENDULUM_CHECK_EXE, "--scan", "ranks"}), 0) << Slurp("out.txt") << Slurp("err.txt");
  EXPECT_NE((Slurp("out.txt") + Slurp("err.txt")).find(" 0 rejected"), std::string::npos) << Slurp("out.txt");
#endif
}

}  // namespace
