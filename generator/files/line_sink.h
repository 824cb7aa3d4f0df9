// Where the bulletin writers put their lines: a bulletin file in the program,
// a string in tests. Each line ends in CR LF.
#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"

namespace vornix::files {

class LineSink {
 public:
  virtual ~LineSink() = default;
  void Line(std::string_view cp437 = {}) { Put(cp437); }

 protected:
  virtual void Put(std::string_view cp437) = 0;
};

// Collects the lines, each followed by CR LF, as the file would hold them.
class StringSink : public LineSink {
 public:
  const std::string& text() const { return text_; }

 protected:
  void Put(std::string_view cp437) override {
    text_ += cp437;
    text_ += "\r\n";
  }

 private:
  std::string text_;
};

// Writes the lines into a bulletin file through its buffer.
class TextWriterSink : public LineSink {
 public:
  explicit TextWriterSink(TextWriter& writer) : writer_(writer) {}

 protected:
  void Put(std::string_view cp437) override { writer_.Line(cp437); }

 private:
  TextWriter& writer_;
};

}  // namespace vornix::files
