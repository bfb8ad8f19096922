// Appends the lines of the scan's journal. Each line is written completely
// (one write to the file) before Append returns, so a process that is killed
// loses no appended line: the text is in the file. A thread of the writer
// synchronises the file to the disk (fsync) as soon as lines were appended
// since the last synchronisation, so that lines ending together share one
// fsync and no caller waits for the disk: a power loss or a crash of the
// system loses at most the lines appended since the last fsync completed
// (those cells are proved again by --resume). What a journal line rests on
// (a proved cell's certificates) is synchronised before its line is appended.
// Thread-safe.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class JournalWriter {
 public:
  JournalWriter() = default;
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;
  // Synchronises what is left and closes the file.
  ~JournalWriter();

  // Opens path for appending after cutting it to keep_bytes (dropping an
  // unfinished last line) and synchronising it; creates it when missing.
  // False with the reason.
  bool Open(const std::string& path, long keep_bytes, std::string* why);
  // False with the reason when the line cannot be written, or when an
  // earlier synchronisation failed.
  bool Append(const std::string& line, std::string* why);
  // Waits until every appended line is on the disk; false with the reason
  // when a synchronisation failed.
  bool Flush(std::string* why);

 private:
  void SyncLoop();
  void StopSyncing();

  std::mutex mutex_;  // guards everything below but fd_'s writes, which Append serialises with it too
  std::condition_variable changed_;
  int fd_ = -1;
  std::string path_;
  long appended_ = 0;  // lines appended
  long synced_ = 0;    // lines known to be on the disk
  std::string sync_error_;
  bool stop_ = false;
  std::thread syncer_;
};
