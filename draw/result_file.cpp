/*
 * Text streamed into a ResultFile collects in the 64 KiB buffer of its FileDescriptorBuf, which
 * passes it on to a descriptor opened on the temporary name. The first write error stays recorded
 * there, so Commit still learns of a loss that happened many insertions earlier. A descriptor of
 * -1 marks a file that was never opened or is already finished, and Commit, Discard and the
 * destructor branch on it.
 */
#include "draw/result_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <utility>

bool FileDescriptorBuf::WriteAll(const char* data, std::size_t size) {
  // After one failure nothing more is written, so no later bytes can land behind a gap.
  if (error_ != 0) return false;
  if (fd_ < 0) {
    error_ = EBADF;
    return false;
  }
  while (size > 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    // write may accept fewer bytes than asked for; the loop goes on with the rest.
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool FileDescriptorBuf::Drain() {
  const bool ok = WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_, buffer_ + sizeof(buffer_));
  return ok;
}

FileDescriptorBuf::int_type FileDescriptorBuf::overflow(int_type ch) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  *pptr() = traits_type::to_char_type(ch);
  pbump(1);
  return ch;
}

int FileDescriptorBuf::sync() { return Drain() ? 0 : -1; }

void ReportFileFailure(const char* what, const std::string& path, int error) {
  std::cout << "Hiba\n" << std::flush;
  std::cerr << "pendulum_proof: cannot " << what << " " << path << ": " << std::strerror(error) << "\n";
}

ResultFile::ResultFile(std::string path)
    : std::ostream(nullptr),
      path_(std::move(path)),
      temp_path_(path_ + ".partial-" + std::to_string(static_cast<long>(::getpid()))) {
  // The base starts with a null buffer because buf_ is constructed after it; rdbuf also clears the
  // badbit which that null buffer set.
  rdbuf(&buf_);
  fd_ = ::open(temp_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    Fail("create", errno);
    setstate(std::ios::badbit);
    return;
  }
  buf_.Attach(fd_);
}

ResultFile::~ResultFile() {
  if (fd_ >= 0) Discard();
}

bool ResultFile::Fail(const char* what, int error) {
  if (!reported_) ReportFileFailure(what, path_, error);
  reported_ = true;
  return false;
}

bool ResultFile::Commit() {
  if (fd_ < 0) return Fail("create", ENOENT);
  flush();
  // flush shows failure only in the stream state; Drain gives access to the system's error code.
  int error = buf_.Drain() ? 0 : buf_.error();
  if (error == 0 && ::fsync(fd_) != 0) error = errno;
  // The descriptor is closed even after an earlier error, and the first error is the one reported.
  if (::close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error == 0 && ::rename(temp_path_.c_str(), path_.c_str()) != 0) error = errno;
  if (error == 0) return true;
  ::unlink(temp_path_.c_str());
  setstate(std::ios::badbit);
  return Fail("write", error);
}

void ResultFile::Discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(temp_path_.c_str());
  setstate(std::ios::badbit);
}
