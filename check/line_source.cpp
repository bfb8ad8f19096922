/*
 * Serves a text line by line from memory, a plain file or a gzip stream behind one Next interface.
 * Memory text is searched in place, while both file kinds share a loop that scans a fixed buffer
 * and calls Fill for more bytes when it runs out. Fill reports the end or damage through two
 * flags, which Next looks at only after the buffered bytes are used up. Each opener call starts a
 * fresh source at the beginning of the text.
 */
#include "check/line_source.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace check {

namespace {

class TextLines : public LineSource {
 public:
  explicit TextLines(const std::string& text) : text_(text) {}
  Status Next(std::string* line) override {
    if (at_ >= text_.size()) return Status::End;
    const size_t end = text_.find('\n', at_);
    if (end == std::string::npos) {
      // Moving at_ to the end makes the following call return End.
      line->assign(text_, at_, std::string::npos);
      at_ = text_.size();
      return Status::Unterminated;
    }
    line->assign(text_, at_, end - at_);
    at_ = end + 1;
    return Status::Line;
  }

 private:
  const std::string& text_;
  size_t at_ = 0;
};

// Splits a stream of byte blocks into lines.
class BlockLines : public LineSource {
 public:
  Status Next(std::string* line) override {
    line->clear();
    while (true) {
      if (at_ < filled_) {
        const char* start = buffer_ + at_;
        const void* nl = std::memchr(start, '\n', filled_ - at_);
        if (nl) {
          const size_t n = static_cast<const char*>(nl) - start;
          line->append(start, n);
          at_ += n + 1;
          return Status::Line;
        }
        // No line end in the rest of the buffer: the piece is kept in `line`, and the next block
        // is appended to it, so a line may span blocks.
        line->append(start, filled_ - at_);
        at_ = filled_;
      }
      // Tested before ended_ because Fill can set both, and damage must not pass for a normal end.
      // Complete lines decoded before the damage have already been returned.
      if (failed_) return Status::Failed;
      if (ended_) return line->empty() ? Status::End : Status::Unterminated;
      // An endless line cannot be a certificate line; stop it growing.
      if (line->size() > kLongestLine) return Status::Unterminated;
      at_ = 0;
      filled_ = 0;
      Fill(buffer_, sizeof buffer_, &filled_);
    }
  }

 protected:
  // Puts up to `size` bytes into `data`; sets ended_ at the end and failed_ on damage.
  virtual void Fill(char* data, size_t size, size_t* filled) = 0;
  bool ended_ = false, failed_ = false;

 private:
  // Compared only between blocks, so it bounds growth rather than line length: 65536 bytes held
  // plus 65535 from the next block can still come back as a line of 131071.
  static constexpr size_t kLongestLine = 1 << 16;
  char buffer_[1 << 16];
  size_t at_ = 0, filled_ = 0;
};

class FileLines : public BlockLines {
 public:
  explicit FileLines(std::FILE* file) : file_(file) {}
  ~FileLines() override { std::fclose(file_); }

 private:
  void Fill(char* data, size_t size, size_t* filled) override {
    *filled = std::fread(data, 1, size, file_);
    // fread returns a short count only at the end of the file or on an error; ferror tells the two
    // apart.
    if (*filled < size) {
      ended_ = true;
      failed_ = std::ferror(file_) != 0;
    }
  }
  std::FILE* file_;
};

class GzipLines : public BlockLines {
 public:
  explicit GzipLines(std::FILE* file) : file_(file) {
    // 15 asks for the largest window and 16 makes zlib accept only the gzip wrapper. If this
    // fails, the first Next returns Failed and the destructor skips inflateEnd.
    failed_ = inflateInit2(&stream_, 15 + 16) != Z_OK;
    initialised_ = !failed_;
  }
  ~GzipLines() override {
    if (initialised_) inflateEnd(&stream_);
    std::fclose(file_);
  }

 private:
  void Fill(char* data, size_t size, size_t* filled) override {
    stream_.next_out = reinterpret_cast<Bytef*>(data);
    stream_.avail_out = static_cast<uInt>(size);
    while (stream_.avail_out > 0 && !ended_ && !failed_) {
      // Input left over when the output filled up stays in stream_ for the next Fill, so the file
      // is read only once it is used up.
      if (stream_.avail_in == 0) {
        const size_t n = std::fread(input_, 1, sizeof input_, file_);
        if (n == 0) {
          failed_ = true;  // the data ends before the gzip stream does
          break;
        }
        stream_.next_in = reinterpret_cast<Bytef*>(input_);
        stream_.avail_in = static_cast<uInt>(n);
      }
      const int status = inflate(&stream_, Z_NO_FLUSH);
      if (status == Z_STREAM_END) {
        ended_ = true;
        // Nothing may follow the gzip stream.
        failed_ = stream_.avail_in != 0 || std::fread(input_, 1, 1, file_) != 0;
      } else if (status != Z_OK) {
        failed_ = true;
      }
    }
    *filled = size - stream_.avail_out;
  }
  std::FILE* file_;
  z_stream stream_{};
  bool initialised_ = false;
  char input_[1 << 16];
};

}  // namespace

std::unique_ptr<LineSource> LinesOfText(const std::string& text) { return std::make_unique<TextLines>(text); }

LineSourceOpener TextOpener(const std::string& text) {
  return [&text]() -> std::unique_ptr<LineSource> { return LinesOfText(text); };
}

LineSourceOpener FileOpener(const std::string& path) {
  // Captures the path by value, so unlike TextOpener's result this opener does not depend on the
  // argument's lifetime.
  return [path]() -> std::unique_ptr<LineSource> {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    return std::make_unique<FileLines>(f);
  };
}

LineSourceOpener GzipFileOpener(const std::string& path) {
  return [path]() -> std::unique_ptr<LineSource> {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    return std::make_unique<GzipLines>(f);
  };
}

}  // namespace check
