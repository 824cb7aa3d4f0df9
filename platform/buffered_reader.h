// Reading a File front to back through a large buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/reading_scope.h"

namespace vornix {

// Sequential reading of a File through a large buffer.
class BufferedReader {
 public:
  explicit BufferedReader(File& file, size_t bufferSize = 256 * 1024);
  // Reads up to n bytes; fewer only at the end of the file.
  size_t Read(void* out, size_t n);
  // Skips n bytes (past the end is no error).
  void Skip(size_t n);
  bool AtEnd();
  int64_t position() const { return filePos_ - int64_t(end_ - at_); }

 private:
  bool Fill();
  File& file_;
  // An out-of-memory stop while the file is read names it.
  ReadingScope scope_;
  std::vector<uint8_t> buffer_;
  size_t at_ = 0;
  size_t end_ = 0;
  int64_t filePos_;
};

}  // namespace vornix
