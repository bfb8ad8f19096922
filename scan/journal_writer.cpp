/*
 * Appending and synchronising are split between the callers and one thread. Append writes under
 * the mutex and raises appended_; SyncLoop runs fsync and moves synced_ up to the count it
 * covered; Flush waits for synced_ to reach the count it saw. The first fsync failure ends the
 * thread and stays in sync_error_, so later calls of Append and Flush fail with it.
 */
#include "scan/journal_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool Fail(std::string* why, const std::string& text) {
  *why = text;
  return false;
}

int SyncRetryingInterrupts(int fd) {
  int synced;
  while ((synced = fsync(fd)) != 0 && errno == EINTR) {
  }
  return synced;
}

}  // namespace

JournalWriter::~JournalWriter() {
  // Joined before the close, so that the thread never synchronises a closed descriptor.
  StopSyncing();
  if (fd_ >= 0) {
    SyncRetryingInterrupts(fd_);
    close(fd_);
  }
}

bool JournalWriter::Open(const std::string& path, long keep_bytes, std::string* why) {
  path_ = path;
  fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) return Fail(why, "cannot open " + path + ": " + std::strerror(errno));
  if (ftruncate(fd_, keep_bytes) != 0 || fsync(fd_) != 0) {
    return Fail(why, "cannot cut " + path + " to its complete lines: " + std::strerror(errno));
  }
  // Started last, since the thread uses fd_ and path_ without setting them.
  syncer_ = std::thread([this] { SyncLoop(); });
  return true;
}

bool JournalWriter::Append(const std::string& line, std::string* why) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!sync_error_.empty()) return Fail(why, sync_error_);
  const char* data = line.data();
  std::size_t left = line.size();
  // write may take only part of the line; the loop goes on from the first byte not yet written.
  while (left > 0) {
    const ssize_t written = write(fd_, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return Fail(why, "cannot write " + path_ + ": " + std::strerror(written < 0 ? errno : ENOSPC));
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  ++appended_;
  changed_.notify_all();
  return true;
}

bool JournalWriter::Flush(std::string* why) {
  std::unique_lock<std::mutex> lock(mutex_);
  const long wanted = appended_;
  // Without the joinable test, a Flush with no thread running could wait forever.
  changed_.wait(lock, [&] { return synced_ >= wanted || !sync_error_.empty() || !syncer_.joinable(); });
  if (!sync_error_.empty()) return Fail(why, sync_error_);
  if (synced_ < wanted) return Fail(why, "the journal " + path_ + " is not open");
  return true;
}

// fsync without the lock, so that Append goes on meanwhile; every line
// appended before the fsync began is on the disk when it returns.
void JournalWriter::SyncLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stop_ || appended_ > synced_; });
    if (appended_ == synced_) return;  // stopping, nothing left
    // With 5 lines appended and 2 synced, covered is 5; if 2 more arrive during the fsync, synced_
    // becomes 5, not 7, and the next round covers them.
    const long covered = appended_;
    lock.unlock();
    const int synced = SyncRetryingInterrupts(fd_);
    // Saved at once, because taking the lock may change errno.
    const int error = errno;
    lock.lock();
    if (synced != 0) {
      sync_error_ = "cannot synchronise " + path_ + ": " + std::strerror(error);
      changed_.notify_all();
      return;
    }
    synced_ = covered;
    changed_.notify_all();
  }
}

void JournalWriter::StopSyncing() {
  if (!syncer_.joinable()) return;
  {
    // Set under the mutex, so the thread cannot miss the wake-up between testing stop_ and going
    // to sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  syncer_.join();
}
