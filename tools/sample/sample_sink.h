// Where the sample maker's files go: a file through a large buffer in the
// program, a string in tests.
#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"

namespace vornix::sample {

class Sink {
 public:
  virtual ~Sink() = default;
  virtual void Write(std::string_view bytes) = 0;
};

class StringSink : public Sink {
 public:
  void Write(std::string_view bytes) override { text_.append(bytes); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// A created (or replaced) file, written in 1 MB blocks. Close() must be called
// to flush and to learn of a failure.
class FileSink : public Sink {
 public:
  explicit FileSink(File file) : file_(std::move(file)) { buffer_.reserve(kBlock); }
  void Write(std::string_view bytes) override {
    buffer_.append(bytes);
    if (buffer_.size() >= kBlock) Flush();
  }
  void Close() {
    Flush();
    file_.Close();
  }

 private:
  static constexpr size_t kBlock = 1 << 20;
  void Flush() {
    file_.Write(buffer_.data(), buffer_.size());
    buffer_.clear();
  }
  File file_;
  std::string buffer_;
};

}  // namespace vornix::sample
