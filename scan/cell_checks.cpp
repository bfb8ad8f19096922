/*
 * Runs an external checker process for queued cells and records how each one ended. A background
 * thread in Loop starts processes up to the limit, polls for ended ones and stops the rest when it
 * leaves; Add, Wait and Results meet it through mutex_ and changed_. A cell moves from waiting_ to
 * running_ by way of Start, and to results_ in Reap, which also appends its journal line. A
 * failure or an interrupt ends the loop for good, so cells still waiting then get no check.
 */
#include "scan/cell_checks.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <vector>

#include "proof/interrupt.h"
#include "scan/cell_store.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCheckerNice = 10;
// Neither a signal nor the exit of a child notifies changed_, so both waits wake at this interval
// to look.
constexpr auto kPollInterval = std::chrono::milliseconds(10);

// The steady clock keeps a change of the system time out of the measured wall seconds.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The test for a regular file is needed because a folder can pass X_OK as well.
bool IsExecutable(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

std::string CheckFolder(const std::string& out_dir, const CellId& id) {
  return (fs::path(out_dir) / "work" / ("check-" + CellName(id))).string();
}

std::string CheckLog(const std::string& out_dir, const CellId& id) {
  return (fs::path(out_dir) / "checks" / (CellName(id) + ".txt")).string();
}

// Decompresses every file NAME.gz of from into to/NAME.
bool Decompress(const std::string& from, const std::string& to, std::string* why) {
  std::error_code error;
  // The checker is given the whole folder, so files left by an earlier run must go first.
  fs::remove_all(to, error);
  fs::create_directories(to, error);
  if (error) {
    *why = "cannot create " + to + ": " + error.message();
    return false;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(from, error)) {
    if (entry.path().extension() != ".gz") continue;
    // stem drops only the last extension: Cond23.cert.gz becomes Cond23.cert.
    const std::string target = (fs::path(to) / entry.path().stem()).string();
    gzFile in = gzopen(entry.path().c_str(), "rb");
    FILE* out = std::fopen(target.c_str(), "wb");
    bool ok = in != nullptr && out != nullptr;
    char buffer[1 << 16];
    int n = 0;
    while (ok && (n = gzread(in, buffer, sizeof(buffer))) > 0) ok = std::fwrite(buffer, 1, n, out) == static_cast<std::size_t>(n);
    // gzread returns 0 at the end of the data and a negative number on an error, so only 0 means
    // the whole file was read.
    ok = ok && n == 0;
    if (in != nullptr) gzclose(in);
    // fclose writes out the last buffered bytes and can fail too. It stands before && ok so that
    // it runs even after an earlier error.
    if (out != nullptr) ok = std::fclose(out) == 0 && ok;
    if (!ok) {
      *why = "cannot decompress " + entry.path().string() + " into " + target;
      return false;
    }
  }
  if (error) {
    *why = "cannot read " + from + ": " + error.message();
    return false;
  }
  return true;
}

}  // namespace

// The smallest positive double is 2^-1074, so 1074 decimals print any finite double without
// rounding. The longest such text has a sign, 309 digits, the point and 1074 decimals, 1385
// characters, which fits the buffer. The trailing zeros then go: 0.5000... becomes 0.5, and
// 100.000... becomes "100." and then 100, the point having protected the zeros before it.
std::string ExactDecimal(double x) {
  std::vector<char> text(1400);
  std::snprintf(text.data(), text.size(), "%.1074f", x);
  std::string s(text.data());
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string FindChecker(std::string* why) {
  const char* given = std::getenv("PENDULUM_CHECK_EXE");
  if (given != nullptr && given[0] != '\0') {
    // A set variable decides alone: a wrong path is reported instead of falling back to the
    // folders below.
    if (IsExecutable(given)) return given;
    *why = "PENDULUM_CHECK_EXE=" + std::string(given) + " is not an executable file";
    return "";
  }
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  const fs::path dir = self.parent_path();
  const fs::path candidates[] = {dir / ".." / "check" / "pendulum_check", dir / ".." / ".." / "check" / "pendulum_check",
                                 dir / "pendulum_check"};
  std::string looked;
  for (const fs::path& candidate : candidates) {
    if (IsExecutable(candidate)) return fs::weakly_canonical(candidate, error).string();
    looked += (looked.empty() ? "" : ", ") + candidate.lexically_normal().string();
  }
  *why = "--check needs pendulum_check, found neither in " + looked +
         " (build it: cmake --build build --target pendulum_check) nor in PENDULUM_CHECK_EXE";
  return "";
}

// thread_ is the last member declared, so everything Loop uses is already constructed when the
// thread starts. Keep it last.
CellChecks::CellChecks(const CheckSettings& settings, JournalWriter& journal, std::ostream& err)
    : settings_(settings), journal_(journal), err_(err), thread_([this] { Loop(); }) {}

CellChecks::~CellChecks() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  // Joined without holding mutex_, since Loop must take it again before it can return.
  thread_.join();
}

void CellChecks::Add(const CellRecord& cell) {
  const std::lock_guard<std::mutex> lock(mutex_);
  waiting_.push_back(cell);
  // Set here and not only in Loop, so that a Wait right after Add cannot return before the loop
  // has seen the cell.
  busy_ = true;
  changed_.notify_all();
}

// On an interrupt the result is false while why stays empty, unless a failure was recorded as
// well; that is how a caller tells the two apart.
bool CellChecks::Wait(std::string* why) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (busy_ && failure_.empty() && InterruptSignal() == 0) changed_.wait_for(lock, kPollInterval);
  *why = failure_;
  return !busy_ && failure_.empty();
}

std::map<CellId, CheckRecord> CellChecks::Results() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return results_;
}

void CellChecks::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_ && InterruptSignal() == 0 && failure_.empty()) {
    while (static_cast<int>(running_.size()) < settings_.processes && !waiting_.empty()) {
      // The cell with the most boxes first: its check is the longest, and a
      // long check started last would end the scan's checks alone.
      const auto largest = std::max_element(waiting_.begin(), waiting_.end(),
          [](const CellRecord& a, const CellRecord& b) { return a.examined < b.examined; });
      const CellRecord cell = *largest;
      waiting_.erase(largest);
      // Start decompresses files and forks, so the lock is released to let Add and Results go on
      // meanwhile. The cell is then in neither waiting_ nor running_, but busy_ stays true, so
      // Wait does not take it for finished.
      lock.unlock();
      std::string why;
      const bool started = Start(cell, &why);
      lock.lock();
      if (!started) failure_ = why;
    }
    // Reap locks mutex_ itself, and the mutex is not recursive, so calling it with the lock held
    // would deadlock.
    lock.unlock();
    Reap();
    lock.lock();
    // Computed under the lock after Reap, so that a cell added in the meantime keeps busy_ true.
    busy_ = !waiting_.empty() || !running_.empty();
    changed_.notify_all();
    changed_.wait_for(lock, kPollInterval);
  }
  lock.unlock();
  // Waits for child processes, so it too runs without the lock; running_ needs none, as no other
  // thread touches it.
  StopAll();
  lock.lock();
  changed_.notify_all();
}

bool CellChecks::Start(const CellRecord& cell, std::string* why) {
  const std::string folder = CheckFolder(settings_.out_dir, cell.id), log = CheckLog(settings_.out_dir, cell.id);
  std::error_code error;
  fs::create_directories(fs::path(log).parent_path(), error);
  if (!Decompress(CellFolder(settings_.out_dir, cell.id), folder, why)) return false;
  const std::vector<std::string> args = {settings_.checker,
                                         "--damping",
                                         ExactDecimal(cell.damping.lo) + ":" + ExactDecimal(cell.damping.hi),
                                         "--forcing",
                                         ExactDecimal(cell.forcing.lo) + ":" + ExactDecimal(cell.forcing.hi),
                                         "--jobs",
                                         std::to_string(settings_.threads),
                                         folder};
  // argv points into the strings of args, which must therefore stay alive and unchanged until the
  // fork.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // O_CLOEXEC closes this descriptor in the checker at exec; the copies dup2 makes on stdout and
  // stderr do not inherit the flag and stay open.
  const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    *why = "cannot create " + log;
    return false;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    setpriority(PRIO_PROCESS, 0, kCheckerNice);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    execv(argv[0], argv.data());
    // _exit skips the parent's exit handlers and buffered output, which the child has copies of.
    // Reap sees status 127 and records the cell as rejected.
    _exit(127);
  }
  close(out);
  if (pid < 0) {
    *why = "cannot start " + settings_.checker;
    return false;
  }
  running_[pid] = {pid, cell, Now()};
  return true;
}

void CellChecks::Reap() {
  for (auto it = running_.begin(); it != running_.end();) {
    int status = 0;
    // With WNOHANG the call returns 0 while the checker still runs, so the loop never blocks here.
    if (waitpid(it->first, &status, WNOHANG) != it->first) {
      ++it;
      continue;
    }
    CheckRecord check;
    check.id = it->second.cell.id;
    // A checker killed by a signal gets 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
    // The sum is never 0, so it cannot count as verified.
    check.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    check.verified = check.status == 0;
    check.wall_seconds = Now() - it->second.start;
    std::error_code error;
    fs::remove_all(CheckFolder(settings_.out_dir, check.id), error);
    std::string why;
    // Appended before mutex_ is taken, so file output does not hold up Add or Wait.
    const bool journaled = journal_.Append(JournalCheckLine(check), &why);
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!journaled) failure_ = why;
    results_[check.id] = check;
    if (!check.verified) {
      err_ << "pendulum_scan: CHECK REJECTED: pendulum_check did not verify the certificates of cell "
           << CellName(check.id) << " (exit status " << check.status << "; its report is "
           << CheckLog(settings_.out_dir, check.id) << "); the cell counts as not proved\n";
    }
    it = running_.erase(it);
  }
}

void CellChecks::StopAll() {
  // All are signalled before the first wait, so they shut down side by side. Nothing is journaled
  // for them.
  for (const auto& entry : running_) kill(entry.first, SIGTERM);
  for (const auto& entry : running_) {
    int status = 0;
    waitpid(entry.first, &status, 0);
    std::error_code error;
    fs::remove_all(CheckFolder(settings_.out_dir, entry.second.cell.id), error);
  }
  running_.clear();
}

ScanCells CountedCells(const ScanCells& cells) {
  ScanCells counted = cells;
  for (auto& entry : counted) {
    if (entry.second.check == "rejected") entry.second.proved = false;
  }
  return counted;
}

// Expects rejected cells to be marked not proved already, since one still marked proved makes the
// result false. So does a proved cell without a check, and a scan with no proved cell at all.
bool EveryProvedCellVerified(const ScanCells& cells) {
  bool any = false;
  for (const auto& entry : cells) {
    if (!entry.second.proved) continue;
    if (entry.second.check != "verified") return false;
    any = true;
  }
  return any;
}
