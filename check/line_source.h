// Lines of a certificate, read one at a time from memory, a file or a gzip
// file, so that a certificate is never held whole.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace check {

class LineSource {
 public:
  enum class Status {
    Line,          // a line that ended with "\n" (the "\n" is not stored)
    Unterminated,  // the last bytes of the text, without a line end
    End,           // nothing more
    Failed,        // the text cannot be read (a read error, damaged gzip data)
  };
  virtual ~LineSource() = default;
  virtual Status Next(std::string* line) = 0;
};

// Opens the same text again from its start: the checker reads a certificate
// twice (its structure first, then its leaves). Null when it cannot be opened.
using LineSourceOpener = std::function<std::unique_ptr<LineSource>()>;

// The lines of a text in memory; the text must outlive the source.
std::unique_ptr<LineSource> LinesOfText(const std::string& text);

LineSourceOpener TextOpener(const std::string& text);  // keeps a reference to the text
LineSourceOpener FileOpener(const std::string& path);
// A gzip file; data that is not complete gzip data ends with Status::Failed.
LineSourceOpener GzipFileOpener(const std::string& path);

}  // namespace check
