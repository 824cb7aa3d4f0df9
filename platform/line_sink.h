// Where bulletin writers put their lines: a bulletin file in the programs
// (BulletinWriter), a string in tests. Each line ends in CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vornix {

class LineSink {
 public:
  virtual ~LineSink() = default;
  // One line of code page 437 bytes, without its line end.
  void Line(std::string_view cp437 = {}) { Put(cp437); }
  // Several lines at once, each already followed by CR LF.
  void Lines(std::string_view cp437) { PutLines(cp437); }

 protected:
  virtual void Put(std::string_view cp437) = 0;
  // By default one Put per line.
  virtual void PutLines(std::string_view cp437);
};

// Collects the lines, each followed by CR LF, as the file would hold them.
class StringSink final : public LineSink {
 public:
  const std::string& text() const { return text_; }
  // The lines without their line ends.
  std::vector<std::string> lines() const;

 protected:
  void Put(std::string_view cp437) override {
    text_ += cp437;
    text_ += "\r\n";
  }
  void PutLines(std::string_view cp437) override { text_ += cp437; }

 private:
  std::string text_;
};

}  // namespace vornix
