// Where the sample maker's files go: a file in the program, a string in tests.
#pragma once

#include <string>
#include <string_view>

#include "platform/bulletin_writer.h"
#include "platform/env.h"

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

// A file written whole, as the generator writes its bulletins (see
// BulletinWriter). Close() must be called to put it in place and to learn of
// a failure.
class FileSink : public Sink {
 public:
  FileSink(Env& env, std::string_view dosName) : out_(env, dosName) {}
  void Write(std::string_view bytes) override { out_.Write(bytes); }
  void Close() { out_.Close(); }

 private:
  BulletinWriter out_;
};

}  // namespace vornix::sample
