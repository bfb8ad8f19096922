// An output file that appears complete or not at all. It is written under a
// temporary name beside its final name ("NAME.partial-PID") and renamed into
// place by Commit once every byte has reached the file system; a file that is
// not committed leaves nothing behind. Failures are reported as the program
// reports a file it cannot open: "Hiba" on standard output, and on standard
// error a message naming the file and the system's reason.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

// A buffered stream buffer over a file descriptor that keeps the system's
// error code of the first write that failed.
class FileDescriptorBuf : public std::streambuf {
 public:
  FileDescriptorBuf() { setp(buffer_, buffer_ + sizeof(buffer_)); }
  void Attach(int fd) { fd_ = fd; }
  int error() const { return error_; }
  // Writes what is buffered; false after any failed write.
  bool Drain();

 protected:
  int_type overflow(int_type ch) override;
  int sync() override;

 private:
  bool WriteAll(const char* data, std::size_t size);

  char buffer_[1 << 16];
  int fd_ = -1;
  int error_ = 0;
};

class ResultFile : public std::ostream {
 public:
  explicit ResultFile(std::string path);
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;
  // Removes the temporary of a file that was neither committed nor discarded.
  ~ResultFile() override;

  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  // Flushes, synchronises, closes and renames into place, checking each step.
  // False (after the report) when the file could not be written completely;
  // then no file of that name is created or replaced.
  bool Commit();
  // Closes and removes the temporary; the final name is left untouched.
  void Discard();

 private:
  bool Fail(const char* what, int error);

  std::string path_;
  std::string temp_path_;
  int fd_ = -1;
  bool reported_ = false;
  FileDescriptorBuf buf_;
};

// Writes "Hiba" on standard output and "pendulum_proof: cannot WHAT PATH:
// REASON" on standard error.
void ReportFileFailure(const char* what, const std::string& path, int error);
