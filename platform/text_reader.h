// Text files read line by line, as the logs are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace vornix {

// A text file read line by line. CR LF and a bare LF end a line; a Ctrl-Z
// ends the text.
class TextReader {
 public:
  static constexpr size_t kLineCapacity = 127;
  explicit TextReader(File file);
  explicit TextReader(std::string_view dosName);
  // At the end of the text (end of file or a Ctrl-Z).
  bool AtEnd();
  // The next line cut to capacity; the rest of the line is skipped.
  std::string ReadLine(size_t capacity = kLineCapacity);
  // The next line whole, however long.
  std::string ReadWholeLine();
  // ReadLine and ReadWholeLine into line, whose buffer is reused: long scans
  // then allocate nothing per line.
  void ReadLineInto(std::string& line, size_t capacity = kLineCapacity);
  void ReadWholeLineInto(std::string& line);
  void Close() { file_.Close(); }
  const std::string& path() const { return file_.path(); }

 private:
  bool Fill();
  File file_;
  std::vector<char> buffer_;
  size_t at_ = 0;
  size_t end_ = 0;
  bool ended_ = false;
};

}  // namespace vornix
