// The file whose bytes are being read and worked through, so that a stop for
// lack of memory can say where it happened: a reader holds a scope while it
// reads, and RunMain's report of an out-of-memory stop names the innermost.
#pragma once

#include <string>

namespace vornix {

class ReadingScope {
 public:
  explicit ReadingScope(std::string hostPath);
  ~ReadingScope();
  ReadingScope(const ReadingScope&) = delete;
  ReadingScope& operator=(const ReadingScope&) = delete;

 private:
  std::string path_;
  const ReadingScope* outer_;
  friend const std::string* FileBeingRead();
};

// The innermost scope's host path; nullptr while no file is being read.
const std::string* FileBeingRead();

}  // namespace vornix
