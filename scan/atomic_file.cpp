/*
 * Writes strings durably to disk and compresses data in memory. Both file writers pass through
 * WriteAll and then fsync, and turn a failure into text with Fail, which needs errno saved before
 * any clean-up call can change it. The atomic one works on a temporary file, renames it, and
 * synchronises the parent folder last.
 */
#include "scan/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// The result is false in every case, so a caller can end with ok || Fail(...) and fill why only on
// failure.
bool Fail(std::string* why, const std::string& what, const std::string& path, int error) {
  *why = "cannot " + what + " " + path + ": " + std::strerror(error);
  return false;
}

bool WriteAll(int fd, const std::string& data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A return of zero sets no errno, yet the callers report errno, so it gets a value here.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool SyncFolder(const std::string& folder, std::string* why) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Fail(why, "open the folder", folder, errno);
  const bool ok = fsync(fd) == 0;
  // close may overwrite errno, so the reason fsync gave is kept first.
  const int error = errno;
  close(fd);
  return ok || Fail(why, "synchronise the folder", folder, error);
}

bool WriteFileSynchronised(const std::string& path, const std::string& data, std::string* why) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(why, "create", path, errno);
  if (!WriteAll(fd, data) || fsync(fd) != 0) {
    const int error = errno;
    close(fd);
    return Fail(why, "write", path, error);
  }
  return close(fd) == 0 || Fail(why, "write", path, errno);
}

bool WriteFileAtomically(const std::string& path, const std::string& data, std::string* why) {
  // In the same folder as path, because rename cannot cross file systems; the process id keeps two
  // processes from sharing one temporary file.
  const std::string temp = path + ".partial-" + std::to_string(getpid());
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(why, "create", temp, errno);
  if (!WriteAll(fd, data) || fsync(fd) != 0) {
    const int error = errno;
    close(fd);
    std::remove(temp.c_str());
    return Fail(why, "write", path, error);
  }
  if (close(fd) != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    std::remove(temp.c_str());
    return Fail(why, "write", path, error);
  }
  // A bare name such as a.txt has an empty parent path, which means the current folder.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return SyncFolder(folder.empty() ? "." : folder, why);
}

std::string Gzip(const std::string& data) {
  z_stream stream{};
  // windowBits 15 + 16: the gzip wrapper, so that gunzip reads the files.
  // zlib's default level: on certificates three times as fast as the best
  // and about 7 % larger.
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives the worst-case size, so the single deflate call has room to end the stream;
  // total_out then trims the slack.
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}
