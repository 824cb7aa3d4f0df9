// Text files read line by line, as the logs are.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/reading_scope.h"

namespace vornix {

// A text file read line by line. CR LF and a bare LF end a line; a Ctrl-Z
// ends the text. Memory stays bounded whatever the length of a line: a line
// is kept only up to its capacity, the rest is passed over as it is read.
class TextReader {
 public:
  static constexpr size_t kLineCapacity = 127;
  static constexpr size_t kBufferSize = 256 * 1024;
  explicit TextReader(File file, size_t bufferSize = kBufferSize);
  explicit TextReader(std::string_view dosName);
  // At the end of the text (end of file or a Ctrl-Z).
  bool AtEnd();
  // The next line cut to capacity; the rest of the line is skipped.
  std::string ReadLine(size_t capacity = kLineCapacity);
  // The same into line, whose buffer is reused: long scans then allocate
  // nothing per line.
  void ReadLineInto(std::string& line, size_t capacity = kLineCapacity);
  // Sees every byte read from the file, in file order, as it is read (from
  // the first byte on, a Ctrl-Z and what follows it in the same read
  // included), so that a scan of the same bytes needs no second reading.
  void SetTap(std::function<void(std::string_view)> tap) { tap_ = std::move(tap); }
  void Close() { file_.Close(); }
  const std::string& path() const { return file_.path(); }
  const File& file() const { return file_; }

 private:
  bool Fill();
  File file_;
  // An out-of-memory stop while the text is read names this file.
  ReadingScope scope_;
  std::vector<char> buffer_;
  size_t at_ = 0;
  size_t end_ = 0;
  bool ended_ = false;
  std::function<void(std::string_view)> tap_;
};

}  // namespace vornix
